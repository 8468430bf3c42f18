// A rectangle of whole pixels on the window, y down, from (x0, y0) up to but not including
// (x1, y1): the parts of the screen an opaque UI fill covers, which the 3D pass need not shade.
#pragma once

namespace engine {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long Area() const { return Empty() ? 0 : long(x1 - x0) * long(y1 - y0); }
};

}  // namespace engine
