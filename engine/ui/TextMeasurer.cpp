// The estimated text measure: fixed advance per code point, greedy word wrapping.
#include "engine/ui/TextMeasurer.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {
// Estimates the size of a text without fonts: every code point counts as one fixed advance, and
// lines wrap greedily at spaces. Current() hands out the installed measurer or, with none, this
// estimate. The installed pointer is not owned, so its object must live until another, or nullptr,
// is installed.
TextMeasurer estimate;
const TextMeasurer* installed = nullptr;
}  // namespace

const TextMeasurer& TextMeasurer::Current() {
    return installed ? *installed : estimate;
}
void TextMeasurer::Install(const TextMeasurer* measurer) {
    installed = measurer;
}

Vector2f TextMeasurer::Measure(std::string_view text, int fontSize, bool bold, float lineSpacing,
                               float maxWidth) const {
    const float advance = float(fontSize) * (bold ? kBoldAdvance : kAdvance);
    const float lineHeight = float(fontSize) * kLineHeight * (lineSpacing > 0 ? lineSpacing : 1);
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        // Greedy wrap of one paragraph, measured in code points.
        float width = 0;
        // Counted before any word is read, so an empty paragraph, or an empty text, still takes
        // one line of height.
        ++lines;
        size_t pos = 0;
        while (pos < line.size()) {
            size_t wordEnd = line.find(' ', pos);
            if (wordEnd == std::string_view::npos) wordEnd = line.size();
            float word = float(Utf8::Count(line.substr(pos, wordEnd - pos))) * advance;
            float space = width > 0 ? advance : 0;
            if (maxWidth > 0 && width > 0 && width + space + word > maxWidth) {
                widest = std::max(widest, width);
                ++lines;
                width = 0;
                space = 0;
            }
            if (maxWidth > 0 && word > maxWidth) {
                // A word longer than the line breaks between its letters.
                int perLine = std::max(1, int(maxWidth / advance));
                // With an advance of 10 and a maxWidth of 45, perLine is 4. A word of 10 letters
                // adds (10 - 1) / 4 = 2 lines and leaves (10 - 1) % 4 + 1 = 2 letters on the last,
                // so word becomes 20. The 0.5 absorbs rounding error in the division.
                int letters = int(word / advance + 0.5f);
                lines += (letters - 1) / perLine;
                word = float((letters - 1) % perLine + 1) * advance;
                widest = std::max(widest, float(perLine) * advance);
            }
            width += space + word;
            pos = wordEnd < line.size() ? wordEnd + 1 : wordEnd;
        }
        widest = std::max(widest, width);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {widest, float(lines) * lineHeight};
}

}  // namespace engine
