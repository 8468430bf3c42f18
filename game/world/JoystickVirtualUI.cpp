// Touches turned into a joystick deflection.
#include "game/world/JoystickVirtualUI.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace agente {

using engine::Vector2f;

// A touch is held by its id from the press inside the rectangle until it ends or drops out of the
// input's list. While it is held, its distance from the centre becomes a deflection no longer than
// 1. Release and disabling both send zero through Aplicar, which keeps the stored value, the
// input's joystick and the knob in step.
void JoystickVirtualUI::Update() {
    auto* rect = engine::RectTransform::Of(GetGameObject());
    auto* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!rect || !canvas) return;
    // Touches come in window pixels from the top left; rectangles are canvas units from the
    // bottom left.
    float scale = canvas->ScaleFactor();
    float screenHeight = engine::Canvas::ScreenSize().y;
    engine::UiRect area = rect->CanvasRect();
    auto toCanvas = [&](Vector2f pixels) {
        return Vector2f{pixels.x / scale, (screenHeight - pixels.y) / scale};
    };

    const engine::Touch* held = nullptr;
    for (const auto& t : Services().input.Touches()) {
        // A finger that slides in from outside, or a second one while the first is held, does not
        // take the joystick.
        if (toque_ < 0 && t.phase == engine::Touch::Phase::Began &&
            area.Contains(toCanvas(t.position)))
            toque_ = t.id;
        if (t.id == toque_) held = &t;
    }
    if (!held || held->phase == engine::Touch::Phase::Ended) {
        toque_ = -1;
        Aplicar({0, 0});
        return;
    }
    float r = raio > 0 ? raio : area.width * 0.5f;
    Vector2f c = area.Center(), p = toCanvas(held->position);
    Vector2f d{(p.x - c.x) / r, (p.y - c.y) / r};
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Shorter drags keep their strength; (3, 4) has length 5 and becomes (0.6, 0.8).
    if (len > 1) d = {d.x / len, d.y / len};
    Aplicar(d);
}

void JoystickVirtualUI::OnDisable() {
    toque_ = -1;
    Aplicar({0, 0});
}

void JoystickVirtualUI::Aplicar(Vector2f d) {
    deflexao_ = d;
    Services().input.SetJoystick(indice, d);
    if (auto* k = knob.Get()) {
        auto* rect = engine::RectTransform::Of(GetGameObject());
        float r = raio > 0 ? raio : (rect ? rect->Size().x * 0.5f : 0);
        k->anchoredPosition = {d.x * r, d.y * r};
    }
}

}  // namespace agente
