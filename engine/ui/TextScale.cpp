// The run's text size factor.
#include "engine/ui/TextScale.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Component.h"
#include "engine/scene/RunState.h"
#include "engine/scene/World.h"

namespace engine {

float TextScale::Of(EngineServices& services) {
    return services.run.Get<TextScale>().factor;
}

float TextScale::Of(const Component& widget) {
    const World& world = widget.GetWorld();
    return world.HasServices() ? Of(world.Services()) : 1.0f;
}

void TextScale::Set(EngineServices& services, float factor) {
    // A NaN or infinite factor becomes 1 first, because std::clamp would let a NaN through; a
    // finite 3 is then held to 2.
    services.run.Get<TextScale>().factor =
        std::clamp(std::isfinite(factor) ? factor : 1.0f, kMin, kMax);
}

int TextScale::Apply(const Component& widget, int fontSize) {
    // Halves round away from zero: size 15 at factor 1.5 is 22.5 and comes out as 23.
    return int(std::lround(float(fontSize) * Of(widget)));
}

}  // namespace engine
