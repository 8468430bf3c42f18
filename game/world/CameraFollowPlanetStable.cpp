// Stable planet camera, moved at the end of every frame.
#include "game/world/CameraFollowPlanetStable.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"

namespace agente {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// Order matters here: the smoothed up is updated first, the heading is flattened against it, the
// place is built from both, and the rotation is aimed from the new place.
void CameraFollowPlanetStable::LateUpdate() {
    auto* ship = alvo.Get();
    auto* centre = planetaCentro.Get();
    if (!ship || !centre) return;
    const float dt = float(Time().deltaTime);
    // The ship as it is drawn this frame: between physics steps it glides, and so does the camera.
    const engine::Rigidbody::Pose drawn = engine::Rigidbody::DrawnPose(*ship);
    Vector3 shipPos = drawn.position;
    Vector3 shipForward = drawn.rotation * Vector3::Forward();
    Vector3 shipUp = drawn.rotation * Vector3::Up();

    Vector3 n = (shipPos - centre->GetTransform().Position()).Normalized();
    // The factor is clamped to 1 so a long frame lands on the normal and never passes it: with
    // suavUp 6, a frame of 0.1 s closes 0.6 of the gap and one of 0.5 s closes all of it.
    upSuavizado = semBalanco ? n : engine::Slerp(upSuavizado, n, Mathf::Clamp01(suavUp * dt));

    Vector3 f = engine::ProjectOnPlane(shipForward, upSuavizado).Normalized();
    // A nose pointing along the smoothed up leaves nothing after the projection; the ship's own up
    // then gives the direction to stay behind.
    if (engine::Dot(f, f) < 0.0001f) f = engine::ProjectOnPlane(shipUp, upSuavizado).Normalized();

    Vector3 desired = shipPos - f * distancia + upSuavizado * altura;
    engine::Transform& t = GetTransform();
    Vector3 pos =
        semBalanco ? desired : engine::SmoothDamp(t.Position(), desired, velPos, suavPos, dt);
    t.SetPosition(pos);

    Vector3 look = shipPos - pos;
    // With the camera exactly on the ship there is no direction to look in, so the last rotation
    // stays.
    if (look.SqrMagnitude() > 0) {
        Quaternion target = Quaternion::LookRotation(look, upSuavizado);
        t.SetRotation(semBalanco
                          ? target
                          : Quaternion::Slerp(t.Rotation(), target, Mathf::Clamp01(suavRot * dt)));
    }
}

}  // namespace agente
