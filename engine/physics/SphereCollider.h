// A sphere around its object's position: radius times the largest world scale component.
#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    Vector3 WorldCenter() const;
    float WorldRadius() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
