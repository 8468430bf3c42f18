// A directional light (the sun): it shines along its object's forward axis with a colour and an
// intensity, and carries the ambient light that keeps unlit sides readable.
#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class World;

class Light : public Component {
public:
    enum class Type { Directional };

    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1;
    // Light that reaches every side equally.
    Color ambient{0.2f, 0.2f, 0.2f, 1};

    // The direction the light travels (the object's forward axis).
    Vector3 Direction() const;

    // The first light of an active object when it is enabled; nullptr otherwise.
    static Light* Main(const World& world);
};

}  // namespace engine
