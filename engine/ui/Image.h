// A picture drawn in a rectangle, tinted by its colour; with preserveAspect it is fitted inside
// the rectangle without distortion.
#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Image : public Graphic {
public:
    std::shared_ptr<const Picture> picture;  // none: a plain rectangle in the colour
    bool preserveAspect = false;

    // Where the picture is drawn, relative to the rectangle's lower-left corner: the whole
    // rectangle, or with preserveAspect the largest rectangle of the picture's shape that fits,
    // placed by the pivot.
    UiRect DrawRect() const;
    // Sizes the rectangle to the picture's pixels.
    void SetNativeSize();
};

}  // namespace engine
