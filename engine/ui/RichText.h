// The label markup: <color=#RRGGBB> (or #RRGGBBAA) … </color> and <b> … </b>, nestable. A tag
// left open runs to the end of the text; a closing tag with nothing open, and any other text in
// angle brackets, is shown as written. &lt; &gt; and &amp; stand for < > and &, so text from
// outside (a nickname) can be placed inside markup and still be shown exactly as written.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class RichText {
public:
    struct Span {
        std::string text;
        std::optional<Color> color;  // none: the label's own colour
        bool bold = false;
        bool operator==(const Span&) const = default;
    };
    struct Parsed {
        std::vector<Span> spans;  // neighbouring pieces of the same style are merged
        std::string plain;        // the text without markup
        bool hadMarkup = false;   // some tag or character reference was read
    };

    static Parsed Parse(std::string_view text);
    // The same into `out`, reusing its strings: a text of the same shape parses without
    // allocating.
    static void Parse(std::string_view text, Parsed& out);
    static std::string Strip(std::string_view text) { return Parse(text).plain; }
    // `text` written so that Parse shows it as it is: its '<', '>' and '&' as references.
    static std::string Escape(std::string_view text);
};

}  // namespace engine
