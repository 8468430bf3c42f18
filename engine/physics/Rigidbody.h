// A rigid body: the object's pose under physics. Dynamic bodies integrate their velocities (with
// gravity, damping and constraints) each physics step; kinematic ones move only when told.
//
// Two ways to move a body: a teleport (SetPosition/SetRotation, or writing the transform), which
// takes effect at once, and a move (MovePosition/MoveRotation), which the next physics step
// carries out. A move with interpolation on is drawn gliding from the previous pose to the new
// one between steps; a teleport is never smeared.
#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (uint32_t(set) & uint32_t(flag)) == uint32_t(flag);
}

enum class RigidbodyInterpolation { None, Interpolate };
enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody : public Component {
public:
    static constexpr Vector3 kGravity{0, -9.81f, 0};

    bool isKinematic = false;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // World space, units per second; angular velocity in radians per second about its axis.
    Vector3 velocity;
    Vector3 angularVelocity;
    // Linear and angular damping per second.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    // The body's pose (its object's world pose).
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleports.
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    // Moves carried out by the next physics step; a later call in the same step wins.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);
    bool HasPendingMove() const { return movePending_ || turnPending_; }

    // The pose to draw at `alpha` in [0, 1] of the way from the previous physics step to the
    // last one; the current pose when interpolation is off.
    Vector3 InterpolatedPosition(float alpha) const;
    Quaternion InterpolatedRotation(float alpha) const;

    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    // Where `object` is drawn this frame: carried along with the nearest body on it or above it
    // when that body interpolates (at the frame's fixedStepFraction), else its own world pose.
    // The transform itself, which physics and game logic read, is left alone.
    static Pose DrawnPose(const GameObject& object);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    // One physics step of `dt` seconds (0: only carry out pending moves).
    void Step(float dt);

    bool movePending_ = false;
    bool turnPending_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    // Pose before the last step, and the pose the last step wrote, to tell a move from outside.
    Vector3 previousPosition_;
    Quaternion previousRotation_;
    Vector3 writtenPosition_;
    Quaternion writtenRotation_;
};

}  // namespace engine
