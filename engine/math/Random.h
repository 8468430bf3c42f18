// The game's random source: uniform integers, floats in [0, 1] and unit vectors from a seedable
// generator (PCG32), so a seeded run repeats exactly. Tests can also derive from it to script
// the values a component receives.
#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {

class Random {
public:
    // Seeded from the system's entropy source.
    Random();
    explicit Random(uint64_t seed);
    virtual ~Random() = default;

    // The process-wide source components use when none is given.
    static Random& Shared();

    void Seed(uint64_t seed);
    // Uniform in [0, 1], both ends included.
    virtual float Value();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }
    // A direction drawn uniformly over the unit sphere.
    virtual Vector3 OnUnitSphere();

protected:
    uint32_t NextUint();

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 0;
};

}  // namespace engine
