// The eye the 3D world is drawn from: a perspective at its object's pose looking along the
// object's forward axis (+z) with its up axis up, a vertical field of view, clip distances, what
// fills the background, and which mesh layers it shows.
#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class World;

class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor };

    // Vertical, in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Skybox: the background colour with the sky meshes (background materials) drawn on it;
    // SolidColor: the colour alone.
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0, 0, 0, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;

    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0;
    }
    // Where a world point lands in the view: x from 0 (left edge) to 1 (right edge), y from 0
    // (bottom) to 1 (top), z its distance in front of the camera (negative: behind it), for a
    // view `aspect` = width / height.
    Vector3 WorldToViewportPoint(Vector3 world, float aspect) const;

    // The camera the world is drawn from: the enabled one on the object tagged "MainCamera",
    // else the first camera of an active object when it is enabled; nullptr otherwise.
    static Camera* Main(const World& world);
};

}  // namespace engine
