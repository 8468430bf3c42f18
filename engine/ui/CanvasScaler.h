// How a canvas turns screen pixels into canvas units: a constant factor, or a factor from the
// screen size against a reference resolution, weighting width and height.
#pragma once
#include "engine/input/Vector2f.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // ConstantPixelSize: canvas units per pixel divisor.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize:
    Vector2f referenceResolution{720, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, between them a logarithmic blend.
    float matchWidthOrHeight = 0.5f;

    // The factor for a screen of this size in pixels (never 0 or less).
    float ScaleFactorFor(Vector2f screen) const;
};

}  // namespace engine
