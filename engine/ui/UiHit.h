// What the pointer can reach on screen, topmost last: the rectangle, the control it reaches (none:
// it only blocks what lies under it), and the scroll view it sits in. UiHitList builds them from
// the widget model; the pointer (UiInteraction) and the renderer read them.
#pragma once
#include "engine/input/Vector2f.h"
#include "engine/scene/Handle.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"

namespace engine {

class GameObject;

struct UiHit {
    enum class Kind {
        Widget,           // a control's rectangle (or a graphic under it)
        DropdownOption,   // one row of an open dropdown's list (`option`)
        DropdownBlocker,  // the screen around an open list: a press there closes it
    };
    Kind kind = Kind::Widget;
    Vector2f min, max;  // pixels, y down, cut to what is visible
    Handle<Selectable> target;
    Handle<ScrollView> scroll;
    // The object whose rectangle this is (for messages: what covers a control).
    Handle<GameObject> source;
    int option = -1;
    Vector2f controlMin, controlMax;  // the control's whole rectangle (a slider's track)
    float unitsPerPixel = 1;          // canvas units per pixel (drags)
    float pixelsPerUnit = 1;          // pixels per unit of the rectangle's own space (fonts)

    bool Contains(Vector2f p) const {
        return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
    }
};

}  // namespace engine
