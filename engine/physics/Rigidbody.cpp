// Rigid body stepping: pending moves, then velocity integration for dynamic bodies.
#include "engine/physics/Rigidbody.h"

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
// Moves a body's transform in physics steps and works out where to draw it between them. Awake
// joins the physics world, which calls Step; Step records the starting pose, applies pending
// moves, integrates dynamic bodies and stores the pose it wrote. The Interpolated methods blend
// from the starting pose to the current one, but only while the transform still equals the written
// pose, and DrawnPose extends that to objects below the body.
Vector3 WithoutFrozen(Vector3 v, RigidbodyConstraints c, RigidbodyConstraints fx,
                      RigidbodyConstraints fy, RigidbodyConstraints fz) {
    if (HasFlag(c, fx)) v.x = 0;
    if (HasFlag(c, fy)) v.y = 0;
    if (HasFlag(c, fz)) v.z = 0;
    return v;
}
}  // namespace

void Rigidbody::Awake() {
    previousPosition_ = writtenPosition_ = GetTransform().Position();
    previousRotation_ = writtenRotation_ = GetTransform().Rotation();
    PhysicsWorld::Ensure(GetWorld()).Add(this);
}

void Rigidbody::OnDestroy() {
    // Find, not Ensure: destroying a body must not create a physics object.
    if (auto* physics = PhysicsWorld::Find(GetWorld())) physics->Remove(this);
}

Vector3 Rigidbody::Position() const {
    return GetTransform().Position();
}
Quaternion Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody::SetPosition(Vector3 p) {
    GetTransform().SetPosition(p);
    // With both ends of the glide at p nothing is left to blend; a move still waiting is dropped
    // so that it can't undo the teleport.
    previousPosition_ = writtenPosition_ = p;
    movePending_ = false;
}

void Rigidbody::SetRotation(Quaternion q) {
    GetTransform().SetRotation(q);
    previousRotation_ = writtenRotation_ = q;
    turnPending_ = false;
}

void Rigidbody::MovePosition(Vector3 p) {
    movePosition_ = p;
    movePending_ = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
    moveRotation_ = q.Normalized();
    turnPending_ = true;
}

void Rigidbody::Step(float dt) {
    Transform& t = GetTransform();
    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    bool moved = false;
    // The pose this step starts from is what the next drawing glides from; a pose written from
    // outside since the last step is a teleport, so the glide starts there too.
    previousPosition_ = p;
    previousRotation_ = q;
    if (movePending_) {
        p = movePosition_;
        movePending_ = false;
        moved = true;
    }
    if (turnPending_) {
        q = moveRotation_;
        turnPending_ = false;
        moved = true;
    }
    if (!isKinematic && dt > 0) {
        // Velocity changes before position, so this step already falls: from rest with dt 0.02 and
        // no drag, velocity.y becomes -0.1962 and p.y drops by 0.003924.
        if (useGravity) velocity += kGravity * dt;
        // Dividing keeps the factor above 0 and at most 1 for any drag of zero or more, so a long
        // step can't reverse the motion: drag 5 with dt 0.02 gives 1/1.1.
        velocity *= 1.0f / (1.0f + drag * dt);
        angularVelocity *= 1.0f / (1.0f + angularDrag * dt);
        velocity = WithoutFrozen(velocity, constraints, RigidbodyConstraints::FreezePositionX,
                                 RigidbodyConstraints::FreezePositionY,
                                 RigidbodyConstraints::FreezePositionZ);
        angularVelocity = WithoutFrozen(
            angularVelocity, constraints, RigidbodyConstraints::FreezeRotationX,
            RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ);
        if (velocity != Vector3::Zero()) {
            p += velocity * dt;
            moved = true;
        }
        float spin = angularVelocity.Magnitude();
        if (spin > 0) {
            // Radians become degrees here: a spin of pi with dt 0.02 turns the body 3.6 degrees.
            q = (Quaternion::AngleAxis(spin * dt * Mathf::Rad2Deg, angularVelocity) * q)
                    .Normalized();
            moved = true;
        }
    }
    if (moved) {
        t.SetPosition(p);
        t.SetRotation(q);
    }
    // Read back from the transform, since the later comparison is exact and must not trip over
    // rounding.
    writtenPosition_ = t.Position();
    writtenRotation_ = t.Rotation();
}

Vector3 Rigidbody::InterpolatedPosition(float alpha) const {
    Vector3 current = Position();
    if (interpolation == RigidbodyInterpolation::None || current != writtenPosition_)
        return current;
    return Lerp(previousPosition_, current, Mathf::Clamp01(alpha));
}

Quaternion Rigidbody::InterpolatedRotation(float alpha) const {
    Quaternion current = Rotation();
    if (interpolation == RigidbodyInterpolation::None || !(current == writtenRotation_))
        return current;
    return Quaternion::Slerp(previousRotation_, current, Mathf::Clamp01(alpha));
}

Rigidbody::Pose Rigidbody::DrawnPose(const GameObject& object) {
    const Transform& t = object.GetTransform();
    Pose pose{t.Position(), t.Rotation()};
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const Rigidbody* body = o->GetComponent<Rigidbody>();
        if (!body) continue;
        // The nearest body decides, even when it does not interpolate; bodies further up are not
        // consulted.
        if (body->interpolation == RigidbodyInterpolation::None) return pose;
        float alpha = float(object.GetWorld().Time().fixedStepFraction);
        Vector3 drawnPosition = body->InterpolatedPosition(alpha);
        Quaternion drawnRotation = body->InterpolatedRotation(alpha);
        if (o == &object) return {drawnPosition, drawnRotation};
        // A part of the body keeps its place in the body's axes.
        Quaternion shift = drawnRotation * body->Rotation().Inverse();
        // With no turn, a body at x 10 drawn at 9.5 takes a part at 11 to 10.5.
        return {drawnPosition + shift * (pose.position - body->Position()),
                (shift * pose.rotation).Normalized()};
    }
    return pose;
}

}  // namespace engine
