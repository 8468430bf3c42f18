// A colour for this object's drawable parts only (UI graphics and meshes), leaving shared
// materials untouched: the renderer multiplies it in, or uses it instead of the part's own
// colour. Disabling the component turns the override off.
#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class ColorOverride : public Component {
public:
    enum class Mode { Multiply, Replace };
    Color color = Color::White();
    Mode mode = Mode::Multiply;

    Color Apply(Color base) const {
        if (!Enabled()) return base;
        return mode == Mode::Multiply ? base * color : color;
    }
};

}  // namespace engine
