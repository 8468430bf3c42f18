// Viewport projection and the main camera.
#include "engine/scene/Camera.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/World.h"

namespace engine {

// Projects world points into view fractions and picks the camera to draw from. With fieldOfView
// 60, tanHalf is about 0.577, so a local point 5.77 up and 10 ahead gives y = 1, the top edge.
Vector3 Camera::WorldToViewportPoint(Vector3 world, float aspect) const {
    const Transform& t = GetTransform();
    Vector3 local = t.Rotation().Inverse() * (world - t.Position());
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Avoids dividing by zero: a point level with the camera gets the view's centre, and z still
    // passes through.
    if (std::fabs(local.z) < 1e-6f || tanHalf <= 0 || aspect <= 0) return {0.5f, 0.5f, local.z};
    float x = local.x / (local.z * tanHalf * aspect);
    float y = local.y / (local.z * tanHalf);
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

Camera* Camera::Main(const World& world) {
    // Searched without building lists: the renderer asks every frame.
    if (auto* tagged = world.FindWithTag("MainCamera"))
        if (auto* c = tagged->GetComponent<Camera>(); c && c->Enabled()) return c;
    auto* c = world.FindObjectOfType<Camera>();
    return c && c->Enabled() ? c : nullptr;
}

}  // namespace engine
