// PCG32 (permuted congruential generator, XSH-RR output) and the distributions built on it.
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/math/Mathf.h"

namespace engine {

Random::Random() {
    std::random_device device;
    Seed((uint64_t(device()) << 32) ^ device());
}

Random::Random(uint64_t seed) {
    Seed(seed);
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

void Random::Seed(uint64_t seed) {
    state_ = 0;
    increment_ = (seed << 1u) | 1u;
    NextUint();
    state_ += seed;
    NextUint();
}

uint32_t Random::NextUint() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    auto xorShifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = uint32_t(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

float Random::Value() {
    return float(NextUint() >> 8) / float((1u << 24) - 1);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = uint64_t(int64_t(maxExclusive) - minInclusive);
    // Multiply-shift spreads 32 random bits over the span (no modulo, no division).
    return int(int64_t(minInclusive) + int64_t((uint64_t(NextUint()) * span) >> 32));
}

Vector3 Random::OnUnitSphere() {
    // z uniform in [-1, 1] and a uniform longitude give a uniform density over the sphere.
    float z = 2.0f * Value() - 1.0f;
    float phi = Mathf::TwoPI * Value();
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace engine
