// Label text, parsed markup and measured size.
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/TextScale.h"

namespace engine {

namespace {

// One plain piece in `spans`, reusing the piece already there (and its capacity).
void SetOneSpan(std::vector<RichText::Span>& spans, std::string_view text) {
    if (text.empty()) {
        spans.clear();
        return;
    }
    spans.resize(1);
    spans[0].text.assign(text);
    spans[0].color.reset();
    spans[0].bold = false;
}

}  // namespace

void Text::SetText(std::string_view text) {
    if (text == text_) return;  // a label refreshed every frame with the same text costs nothing
    text_.assign(text);
    // Parsed into the buffers it used last time, markup or not, so a label that changes every
    // frame (a clock, a score, a coloured status) allocates nothing once it has grown to its
    // longest.
    RichText::Parse(text_, parsed_);
    SetOneSpan(raw_, text_);
}

int Text::ShownFontSize() const {
    int size = TextScale::Apply(*this, fontSize);
    const RectTransform* rect = bestFitMinSize > 0 ? Rect() : nullptr;
    if (!rect) return size;
    const Vector2f box = rect->Size();
    const int least = TextScale::Apply(*this, bestFitMinSize);
    const TextMeasurer& m = TextMeasurer::Current();
    while (size > least &&
           m.Measure(PlainText(), size, bold, lineSpacing, wrap ? box.x : 0).y > box.y + 0.5f)
        --size;
    return size;
}

float Text::PreferredHeight() const {
    auto* rect = Rect();
    float width = wrap && rect ? rect->Size().x : 0;
    return TextMeasurer::Current()
        .Measure(PlainText(), ShownFontSize(), bold, lineSpacing, width)
        .y;
}

float Text::PreferredWidth() const {
    return TextMeasurer::Current().Measure(PlainText(), ShownFontSize(), bold, lineSpacing, 0).x;
}

}  // namespace engine
