// Measuring through the text layout, in canvas units (one unit a pixel at scale 1).
#include "engine/render/FontMeasurer.h"

#include "engine/render/TextLayout.h"

namespace engine {

Vector2f FontMeasurer::Measure(std::string_view plainText, int fontSize, bool bold,
                               float lineSpacing, float maxWidth) const {
    TextLayout layout;
    TextLayout::Style style;
    style.pixelSize = float(fontSize);
    style.bold = bold;
    style.lineSpacing = lineSpacing;
    style.maxWidth = maxWidth;
    layout.BuildPlain(fonts_, plainText, style);
    return layout.Size();
}

}  // namespace engine
