// Graphic colour with the per-object override.
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ColorOverride.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Looks up the override on each call, so adding, disabling or removing one shows in the next
// colour asked for, while color itself stays unchanged.
Color Graphic::DrawColor() const {
    auto* o = GetGameObject().GetComponent<ColorOverride>();
    return o ? o->Apply(color) : color;
}

RectTransform* Graphic::Rect() const {
    return RectTransform::Of(GetGameObject());
}

}  // namespace engine
