// A display for the render tests: an Xvfb server this process starts (a 1920 × 1920 screen, which
// holds the window in either shape, whatever the desktop's screen is) and stops when it ends;
// without Xvfb, the display DISPLAY names.
#pragma once
#include "engine/core/Result.h"

namespace agente::test {

class VirtualDisplay {
public:
    // Ok once a display is there; a failure says why none could be had.
    static engine::Status Ensure();
};

}  // namespace agente::test
