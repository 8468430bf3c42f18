// The text measure the window installs for the UI's layout: sizes from the real fonts, by the
// same line breaking the renderer draws with.
#pragma once
#include "engine/ui/TextMeasurer.h"

namespace engine {

class FontSet;

class FontMeasurer : public TextMeasurer {
public:
    explicit FontMeasurer(const FontSet& fonts) : fonts_(fonts) {}
    Vector2f Measure(std::string_view plainText, int fontSize, bool bold, float lineSpacing,
                     float maxWidth) const override;

private:
    const FontSet& fonts_;
};

}  // namespace engine
