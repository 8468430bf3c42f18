// Canvas scale factors.
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Compares the screen with the reference resolution on each axis and merges the two ratios into
// one factor; without usable sizes it stays 1.
float CanvasScaler::ScaleFactorFor(Vector2f screen) const {
    float s = 1.0f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 &&
               screen.y > 0) {
        float wr = screen.x / referenceResolution.x, hr = screen.y / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                // Averaging logarithms makes doubling and halving cancel out: ratios 2 and 0.5 at
                // weight 0.5 give 1, not 1.25.
                s = std::exp2(std::log2(wr) * (1 - m) + std::log2(hr) * m);
                break;
            }
            case ScreenMatchMode::Expand:
                s = std::min(wr, hr);
                break;
            case ScreenMatchMode::Shrink:
                s = std::max(wr, hr);
                break;
        }
    }
    return s > 0.0001f ? s : 0.0001f;
}

}  // namespace engine
