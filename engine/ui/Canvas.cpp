// Canvas size and scale.
#include "engine/ui/Canvas.h"

#include "engine/core/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

// Divides the screen's pixels by the scaler's factor: 1440 x 2560 at factor 2 gives a canvas of
// 720 x 1280.
Vector2f Canvas::ScreenSize() {
    return {float(Platform::ScreenWidth()), float(Platform::ScreenHeight())};
}

float Canvas::ScaleFactor() const {
    auto* scaler = GetGameObject().GetComponent<CanvasScaler>();
    // A disabled scaler counts as none.
    if (!scaler || !scaler->Enabled()) return 1.0f;
    return scaler->ScaleFactorFor(ScreenSize());
}

Vector2f Canvas::Size() const {
    float s = ScaleFactor();
    Vector2f screen = ScreenSize();
    return {screen.x / s, screen.y / s};
}

}  // namespace engine
