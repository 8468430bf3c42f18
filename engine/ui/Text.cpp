// Label text, parsed markup and measured size.
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

void Text::SetText(std::string text) {
    if (text == text_) return;  // a label refreshed every frame with the same text costs nothing
    text_ = std::move(text);
    parsed_ = RichText::Parse(text_);
    raw_.clear();
    if (!text_.empty()) raw_.push_back({text_, std::nullopt, false});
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
