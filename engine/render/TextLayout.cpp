// Greedy line breaking over styled pieces, and aligned drawing.
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/ColorConvert.h"
#include "engine/render/FontSet.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Breaks styled text into lines and draws the result. Reset clears the state, AddText cuts the
// text at separators, and AddPiece collects the pieces of one word as runs with offsets inside
// that word. FlushWord then gives the word its line and position, or passes it to BreakWord when
// it is wider than the line. Each build ends with one more FlushWord, since the last word may have
// no separator after it. Size and DrawRuns read the runs and line widths left by the latest build.
ImU32 WithAlpha(ImU32 color, float alpha) {
    if (alpha >= 1) return color;
    uint32_t a = (color >> IM_COL32_A_SHIFT) & 0xFF;
    // Rounds to the nearest step: an opacity of 255 at alpha 0.5 gives 127.5 + 0.5, so 128.
    a = uint32_t(float(a) * std::clamp(alpha, 0.0f, 1.0f) + 0.5f);
    return (color & ~IM_COL32_A_MASK) | (a << IM_COL32_A_SHIFT);
}

// Scales the baked advance to the drawn size: 16 pixels in a face baked at 32 become 12 at 24.
// Code points above 0xFFFF are measured as the replacement character.
float CharAdvance(const ImFont& font, float pixelSize, char32_t c) {
    ImWchar w = c > 0xFFFF ? ImWchar(0xFFFD) : ImWchar(c);
    return font.GetCharAdvance(w) * (pixelSize / font.FontSize);
}

}  // namespace

float TextLayout::Advance(const ImFont& font, float pixelSize, std::string_view text) {
    float w = 0;
    for (size_t pos = 0; pos < text.size(); pos += Utf8::Length(text, pos))
        w += CharAdvance(font, pixelSize, Utf8::Decode(text, pos));
    return w;
}

void TextLayout::Reset(const Style& style) {
    runs_.clear();
    // There is one line from the start, so the later uses of back() have an element even for empty
    // text.
    lineWidths_.assign(1, 0.0f);
    pixelSize_ = style.pixelSize;
    lineHeight_ = style.pixelSize * 1.2f * (style.lineSpacing > 0 ? style.lineSpacing : 1);
    maxWidth_ = style.maxWidth;
    x_ = pendingSpace_ = wordWidth_ = 0;
    lineHasContent_ = afterWrap_ = false;
    wordStart_ = 0;
}

void TextLayout::Build(const FontSet& fonts, std::span<const RichText::Span> spans,
                       const Style& style) {
    Reset(style);
    for (const auto& span : spans) {
        const ImFont& font = *fonts.Pick(style.bold || span.bold, style.pixelSize);
        AddText(font, WithAlpha(span.color ? ToImU32(*span.color) : style.color, style.alpha),
                span.text);
    }
    FlushWord();
}

void TextLayout::BuildPlain(const FontSet& fonts, std::string_view text, const Style& style) {
    Reset(style);
    AddText(*fonts.Pick(style.bold, style.pixelSize), WithAlpha(style.color, style.alpha), text);
    FlushWord();
}

void TextLayout::AddText(const ImFont& font, ImU32 color, std::string_view text) {
    // A word may go on in the next piece (a style change inside a word), so only spaces and
    // line breaks end one.
    size_t start = 0;
    // The loop runs one step past the last byte so that a piece reaching the end of the text is
    // added too. Comparing bytes is enough, because UTF-8 never uses these ASCII values inside a
    // longer character.
    for (size_t i = 0; i <= text.size(); ++i) {
        bool end = i == text.size();
        char c = end ? '\0' : text[i];
        if (!end && c != ' ' && c != '\n' && c != '\t') continue;
        if (i > start) AddPiece(font, color, text.substr(start, i - start));
        start = i + 1;
        if (end) break;
        FlushWord();
        // A tab is as wide as one space. Spaces are only added up here and take effect when a next
        // word is placed, so those at a line's end do not widen it.
        if (c == '\n')
            NewLine(true);
        else
            pendingSpace_ += CharAdvance(font, pixelSize_, ' ');
    }
}

void TextLayout::AddPiece(const ImFont& font, ImU32 color, std::string_view piece) {
    float w = Advance(font, pixelSize_, piece);
    runs_.push_back({piece.data(), piece.data() + piece.size(), &font, color, wordWidth_, w, 0});
    wordWidth_ += w;
}

void TextLayout::FlushWord() {
    if (wordStart_ == runs_.size()) return;
    bool wrap = maxWidth_ > 0;
    float space = (lineHasContent_ || !afterWrap_) ? pendingSpace_ : 0;
    // With a limit of 100, x_ at 60, a space of 5 and a word of 40, the sum is 105, so the word
    // moves down and the space is dropped.
    if (wrap && lineHasContent_ && x_ + space + wordWidth_ > maxWidth_) {
        NewLine(false);
        space = 0;
    }
    x_ += space;
    pendingSpace_ = 0;
    // Still too wide on a line without other words, so the word is split between characters.
    if (wrap && x_ + wordWidth_ > maxWidth_) {
        BreakWord(wordStart_);
    } else {
        int line = int(lineWidths_.size()) - 1;
        for (size_t i = wordStart_; i < runs_.size(); ++i) {
            // Turns the offset inside the word into an offset from the line's start.
            runs_[i].x += x_;
            runs_[i].line = line;
        }
        x_ += wordWidth_;
    }
    lineWidths_.back() = x_;
    lineHasContent_ = true;
    wordStart_ = runs_.size();
    wordWidth_ = 0;
}

// Works on a copy of the word's runs, since runs_ is cut back and refilled with the split parts.
// With a limit of 25 and letters 10 wide, "abcde" becomes "ab", "cd" and "e".
void TextLayout::BreakWord(size_t firstRun) {
    std::vector<Run> pieces(runs_.begin() + long(firstRun), runs_.end());
    runs_.resize(firstRun);
    for (const Run& piece : pieces) {
        std::string_view text(piece.begin, size_t(piece.end - piece.begin));
        size_t start = 0;
        float startX = x_;
        for (size_t pos = 0; pos < text.size();) {
            size_t n = Utf8::Length(text, pos);
            float cw = CharAdvance(*piece.font, pixelSize_, Utf8::Decode(text, pos));
            // The check on x_ lets a character wider than the whole limit still take a line,
            // instead of opening empty lines without end.
            if (x_ + cw > maxWidth_ && x_ > 0) {
                // Nothing is pending when the break falls on a piece's first character; the text
                // before it was stored with the previous piece.
                if (pos > start)
                    runs_.push_back({piece.begin + start, piece.begin + pos, piece.font,
                                     piece.color, startX, x_ - startX,
                                     int(lineWidths_.size()) - 1});
                lineWidths_.back() = x_;
                NewLine(false);
                start = pos;
                startX = 0;
            }
            x_ += cw;
            pos += n;
        }
        if (text.size() > start)
            runs_.push_back({piece.begin + start, piece.end, piece.font, piece.color, startX,
                             x_ - startX, int(lineWidths_.size()) - 1});
    }
}

// Stores the finished line's width and opens the next one. An empty line counts towards the
// height, so "a\n" has two lines.
void TextLayout::NewLine(bool explicitBreak) {
    lineWidths_.back() = x_;
    lineWidths_.push_back(0);
    x_ = 0;
    pendingSpace_ = 0;
    lineHasContent_ = false;
    afterWrap_ = !explicitBreak;
}

Vector2f TextLayout::Size() const {
    float widest = 0;
    for (float w : lineWidths_) widest = std::max(widest, w);
    return {widest, float(lineWidths_.size()) * lineHeight_};
}

void TextLayout::Draw(ImDrawList& list, ImVec2 boxMin, ImVec2 boxSize, Alignment alignment) const {
    DrawRuns(list, boxMin, boxSize, alignment, 0, {0, 0});
}

void TextLayout::DrawIn(ImDrawList& list, ImVec2 boxMin, ImVec2 boxSize, Alignment alignment,
                        ImU32 color, ImVec2 offset) const {
    DrawRuns(list, boxMin, boxSize, alignment, color, offset);
}

void TextLayout::DrawRuns(ImDrawList& list, ImVec2 boxMin, ImVec2 boxSize, Alignment alignment,
                          ImU32 color, ImVec2 offset) const {
    float blockHeight = float(lineWidths_.size()) * lineHeight_;
    // A vertical fraction of 1 puts the block at the top and 0 at the bottom: a block of 40 in a
    // box of 100 at 0.5 starts 30 down.
    float y0 = boxMin.y + offset.y + (boxSize.y - blockHeight) * (1 - VerticalFraction(alignment));
    float hx = HorizontalFraction(alignment);
    // Centres the glyphs in the line height: 2.4 pixels above them for size 24 at 28.8.
    float glyphTop = (lineHeight_ - pixelSize_) * 0.5f;
    for (const Run& run : runs_) {
        // Each line is aligned by its own width, so lines of different length can start at
        // different places.
        float lineX = boxMin.x + offset.x + (boxSize.x - lineWidths_[size_t(run.line)]) * hx;
        ImVec2 pos(lineX + run.x, y0 + float(run.line) * lineHeight_ + glyphTop);
        list.AddText(run.font, pixelSize_, pos, color ? color : run.color, run.begin, run.end);
    }
}

}  // namespace engine
