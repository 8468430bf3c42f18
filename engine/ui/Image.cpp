// Picture placement inside the image's rectangle.
#include "engine/ui/Image.h"

namespace engine {

// Fits the picture by shrinking one side of the rectangle and sharing the spare space by the
// pivot.
UiRect Image::DrawRect() const {
    auto* rect = Rect();
    if (!rect) return {};
    Vector2f size = rect->Size();
    UiRect full{0, 0, size.x, size.y};
    // Also keeps the divisions below away from zero sizes.
    if (!preserveAspect || !picture || picture->Empty() || size.x <= 0 || size.y <= 0) return full;
    float pictureAspect = float(picture->width) / float(picture->height);
    float w = size.x, h = size.y;
    if (w / h > pictureAspect)
        w = h * pictureAspect;
    else
        h = w / pictureAspect;
    // A square picture in a 200 x 100 rectangle is drawn 100 x 100, and pivot x 0.5 puts it at x
    // 50.
    return {(size.x - w) * rect->pivot.x, (size.y - h) * rect->pivot.y, w, h};
}

void Image::SetNativeSize() {
    auto* rect = Rect();
    if (!rect || !picture || picture->Empty()) return;
    rect->SetSize({float(picture->width), float(picture->height)});
}

}  // namespace engine
