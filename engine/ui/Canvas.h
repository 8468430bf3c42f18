// The root of a UI tree: its rectangle is the screen divided by the scale factor of the
// CanvasScaler on the same object (1 without one). Canvases draw in sortingOrder, then creation
// order; nested canvases are roots of their own.
#pragma once
#include "engine/input/Vector2f.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;

    float ScaleFactor() const;
    // The canvas size in canvas units.
    Vector2f Size() const;
    // The screen size in pixels (the platform's drawable size).
    static Vector2f ScreenSize();
};

}  // namespace engine
