// Label text, parsed markup and measured size.
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

void Text::SetText(std::string_view text) {
    if (text == text_) return;  // a label refreshed every frame with the same text costs nothing
    text_.assign(text);
    RichText::Parse(text_, parsed_);
    if (text_.empty()) {
        raw_.clear();
        return;
    }
    raw_.resize(1);
    raw_[0].text.assign(text_);
    raw_[0].color.reset();
    raw_[0].bold = false;
}

float Text::PreferredHeight() const {
    auto* rect = Rect();
    float width = wrap && rect ? rect->Size().x : 0;
    return TextMeasurer::Current().Measure(PlainText(), fontSize, bold, lineSpacing, width).y;
}

float Text::PreferredWidth() const {
    return TextMeasurer::Current().Measure(PlainText(), fontSize, bold, lineSpacing, 0).x;
}

}  // namespace engine
