// Where content sits inside a rectangle: text inside its label, children inside a layout.
#pragma once

namespace engine {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 left, 0.5 centre, 1 right.
constexpr float HorizontalFraction(Alignment a) {
    return float(int(a) % 3) * 0.5f;
}
// 0 bottom, 0.5 middle, 1 top (the UI's y axis points up).
constexpr float VerticalFraction(Alignment a) {
    return 1.0f - float(int(a) / 3) * 0.5f;
}

}  // namespace engine
