// What the pointer can reach on screen, recorded while the UI is drawn, topmost last: the
// rectangle, the control it reaches (none: it only blocks what lies under it), and the scroll
// view it sits in.
#pragma once
#include <imgui.h>

#include "engine/scene/Handle.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"

namespace engine {

struct UiHit {
    enum class Kind {
        Widget,           // a control's rectangle (or a graphic under it)
        DropdownOption,   // one row of an open dropdown's list (`option`)
        DropdownBlocker,  // the screen around an open list: a press there closes it
    };
    Kind kind = Kind::Widget;
    ImVec2 min, max;  // pixels, y down, cut to what is visible
    Handle<Selectable> target;
    Handle<ScrollView> scroll;
    int option = -1;
    ImVec2 controlMin, controlMax;  // the control's whole rectangle (sliders)
    float unitsPerPixel = 1;        // canvas units per pixel (drags)
    // Inputs: where the shown text starts and its face, to put the caret under a press.
    float textX = 0;
    const ImFont* font = nullptr;
    float fontPixels = 0;

    bool Contains(ImVec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
    }
};

}  // namespace engine
