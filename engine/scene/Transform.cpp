// World-space views of a transform through its chain of parents.
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// An axis with zero scale yields 0 instead of an infinity or NaN: the flattened coordinate cannot
// be recovered, so it maps to the local origin.
Vector3 Divide(Vector3 v, Vector3 s) {
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}
}  // namespace

Transform* Transform::Parent() const {
    GameObject* p = owner_.Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vector3 Transform::Position() const {
    Transform* p = Parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = Parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    Transform* p = Parent();
    return p ? p->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    Transform* p = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left; on the right
    // it would turn about the wrong axes.
    localRotation = p ? p->Rotation().Inverse() * world : world;
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    for (const Transform* p = Parent(); p; p = p->Parent()) s = Scale(s, p->localScale);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 inParent = localPosition + localRotation * Scale(localScale, local);
    Transform* p = Parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost parent first, then offset, rotation and scale. With
// no parent or rotation, position 10 and scale 2, world 14 becomes (14 - 10) / 2 = 2.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* p = Parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    return Divide(localRotation.Inverse() * (inParent - localPosition), localScale);
}

}  // namespace engine
