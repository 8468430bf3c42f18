// Drawable widgets (labels, images, panels): a colour, and whether they take pointer hits.
#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    // A pointer press over this graphic reaches the widgets under it only when false.
    bool raycastTarget = true;

    // The colour to draw: `color` with the object's ColorOverride applied.
    Color DrawColor() const;
    RectTransform* Rect() const;
    // Enabled on a shown object.
    bool IsShown() const { return IsActiveAndEnabled(); }
};

}  // namespace engine
