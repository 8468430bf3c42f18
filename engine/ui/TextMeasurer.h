// Text size for layout: how wide and tall a label's text comes out at a font size. The engine's
// own measure is an estimate from average glyph widths, so headless layout is close to the
// window's; the renderer installs one that asks the real fonts.
#pragma once
#include <string_view>

#include "engine/input/Vector2f.h"

namespace engine {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The size of `plainText` (no markup) laid out in lines of at most `maxWidth` units, words
    // kept whole where they fit (no wrapping when maxWidth <= 0); '\n' breaks lines.
    virtual Vector2f Measure(std::string_view plainText, int fontSize, bool bold, float lineSpacing,
                             float maxWidth) const;

    static const TextMeasurer& Current();
    // Installs `measurer` (not owned); nullptr restores the estimate.
    static void Install(const TextMeasurer* measurer);

    // The estimate's figures, in units of the font size.
    static constexpr float kAdvance = 0.55f;
    static constexpr float kBoldAdvance = 0.6f;
    static constexpr float kLineHeight = 1.2f;
};

}  // namespace engine
