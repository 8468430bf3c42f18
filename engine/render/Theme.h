// The look of the game's screens where a widget leaves it to the renderer: a night sky behind
// everything, the yellow accent, rounded panels, light text fields with dark text.
#pragma once
#include "engine/math/Color.h"
#include "engine/ui/InputField.h"

namespace engine::theme {

// The sky drawn behind the UI when no 3D world is drawn: a dark blue gradient with stars.
constexpr Color kSkyTop{0.027f, 0.039f, 0.110f, 1};     // #070A1C
constexpr Color kSkyBottom{0.090f, 0.118f, 0.282f, 1};  // #171E48
constexpr Color kStar{0.92f, 0.94f, 1.0f, 1};

constexpr Color kAccent{1.0f, 0.831f, 0.0f, 1};  // #FFD400
constexpr Color kAccentText{0.10f, 0.09f, 0.05f, 1};

// Text fields, dropdown captions and toggle boxes: light with dark text, so a black caret shows.
constexpr Color kField{0.957f, 0.965f, 0.984f, 1};  // #F4F6FB
constexpr Color kFieldBorder{0.70f, 0.74f, 0.82f, 1};
constexpr Color kFieldText{0.12f, 0.13f, 0.20f, 1};
constexpr Color kListBackground{0.98f, 0.98f, 0.99f, 1};
constexpr Color kListHover{1.0f, 0.93f, 0.60f, 1};

constexpr Color kScrollbar{1, 1, 1, 0.35f};

// Corner radii in canvas units (720 × 1280 reference).
constexpr float kPanelRounding = 18;
constexpr float kControlRounding = 12;
constexpr float kFieldPadding = InputField::kTextPadding;
constexpr float kFieldBorderWidth = 2;
// Labels of a control that cannot be used are drawn at this opacity.
constexpr float kDisabledTextAlpha = 0.55f;

}  // namespace engine::theme
