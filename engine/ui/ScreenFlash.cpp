// The fading flash.
#include "engine/ui/ScreenFlash.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

namespace engine {

// A panel set beforehand is kept as it is. One made here starts inactive, so nothing is drawn
// before the first Flash.
void ScreenFlash::Awake() {
    if (panel) return;
    Panel* p = UiBuilder::AddPanel(&GetGameObject(), "Flash", Color{1, 1, 1, 0});
    p->raycastTarget = false;
    RectTransform::Of(p->GetGameObject())->Stretch();
    p->GetGameObject().SetActive(false);
    panel = p;
}

void ScreenFlash::Flash(Color color) {
    Panel* p = panel.Get();
    if (!p) return;
    color_ = color;
    // The floor keeps left_ above 0, so Update runs and later hides the panel.
    left_ = std::max(seconds, 0.01f);
    p->color = {color.r, color.g, color.b, alpha};
    p->GetGameObject().SetActive(true);
}

void ScreenFlash::Update() {
    Panel* p = panel.Get();
    if (left_ <= 0 || !p) return;
    left_ -= float(Time().deltaTime);
    if (left_ <= 0) {
        p->GetGameObject().SetActive(false);
        return;
    }
    // Fades linearly: with the defaults, 0.225 s left of 0.45 gives 0.35 * 0.5 = 0.175.
    p->color = {color_.r, color_.g, color_.b, alpha * left_ / std::max(seconds, 0.01f)};
}

}  // namespace engine
