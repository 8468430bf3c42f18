// A text label: its text (with <color=#RRGGBB> and <b> markup when richText is on), base colour,
// font size, bold face, alignment, wrapping. The markup is parsed once per change of text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

class Text : public Graphic {
public:
    int fontSize = 24;
    bool bold = false;  // the whole label in the bold face
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = true;           // wrap at the rectangle's width; false: lines overflow sideways
    bool clipOverflow = false;  // cut lines that fall below the rectangle
    bool richText = true;
    float lineSpacing = 1.0f;
    // An outline round every glyph, `outlineWidth` canvas units wide, so that the text reads over
    // any picture (a HUD line over the planet); a clear colour draws none.
    Color outlineColor = Color::Clear();
    float outlineWidth = 2.0f;

    const std::string& GetText() const { return text_; }
    // A new text reuses the label's buffers (a label changing every frame allocates nothing
    // once they are large enough).
    void SetText(std::string_view text);
    // The text as shown: markup removed when richText is on.
    const std::string& PlainText() const { return richText ? parsed_.plain : text_; }
    // Pieces to draw, each with its colour (none: DrawColor()) and face.
    const std::vector<RichText::Span>& Spans() const { return richText ? parsed_.spans : raw_; }
    bool HasMarkup() const { return richText && parsed_.hadMarkup; }

    // Above 0: a text too tall for its rectangle at its size is shown smaller, down to this size
    // (at the run's text size too), so a title fits its box at any text size.
    int bestFitMinSize = 0;

    // fontSize at the run's text size (TextScale), fitted to the rectangle when bestFitMinSize
    // asks for it: what the text is measured and drawn at.
    int ShownFontSize() const;

    // The height the text needs at the rectangle's current width (or unwrapped).
    float PreferredHeight() const;
    // The width of the longest line, unwrapped.
    float PreferredWidth() const;

private:
    std::string text_;
    RichText::Parsed parsed_;
    std::vector<RichText::Span> raw_;
};

}  // namespace engine
