// Lays out a label's styled pieces in lines with the real fonts: words kept whole where they fit,
// a word longer than the line broken between letters, '\n' breaking lines, then aligned inside a
// box. The same layout measures text for the UI's layout and draws it, so both agree.
#pragma once
#include <imgui.h>

#include <span>
#include <string_view>
#include <vector>

#include "engine/input/Vector2f.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/RichText.h"

namespace engine {

class FontSet;

class TextLayout {
public:
    struct Style {
        float pixelSize = 24;
        bool bold = false;  // every piece in the bold face
        float lineSpacing = 1;
        float maxWidth = 0;            // pixels; 0 or less: no wrapping
        ImU32 color = IM_COL32_WHITE;  // pieces without their own colour
        float alpha = 1;               // multiplies every piece's opacity
    };

    // The text's pieces must outlive the layout's use (it keeps pointers into them).
    void Build(const FontSet& fonts, std::span<const RichText::Span> spans, const Style& style);
    void BuildPlain(const FontSet& fonts, std::string_view text, const Style& style);

    // Widest line × (lines × line height), in pixels.
    Vector2f Size() const;
    float LineHeight() const { return lineHeight_; }
    int LineCount() const { return int(lineWidths_.size()); }
    float LastLineWidth() const { return lineWidths_.empty() ? 0 : lineWidths_.back(); }

    // Draws inside the box (pixels, y down), placed by `alignment`.
    void Draw(ImDrawList& list, ImVec2 boxMin, ImVec2 boxSize, Alignment alignment) const;
    // The same glyphs in one colour, moved by `offset`: one pass of an outline.
    void DrawIn(ImDrawList& list, ImVec2 boxMin, ImVec2 boxSize, Alignment alignment, ImU32 color,
                ImVec2 offset) const;

    // The width of `text` in one line at `pixelSize` in `font`.
    static float Advance(const ImFont& font, float pixelSize, std::string_view text);

private:
    // Every run at its place moved by `offset`, in `color` (0: each run's own).
    void DrawRuns(ImDrawList& list, ImVec2 boxMin, ImVec2 boxSize, Alignment alignment, ImU32 color,
                  ImVec2 offset) const;

    struct Run {
        const char* begin;
        const char* end;
        const ImFont* font;
        ImU32 color;
        float x;  // from the line's start
        float width;
        int line;
    };

    void Reset(const Style& style);
    void AddText(const ImFont& font, ImU32 color, std::string_view text);
    void AddPiece(const ImFont& font, ImU32 color, std::string_view piece);
    void FlushWord();
    void BreakWord(size_t firstRun);
    void NewLine(bool explicitBreak);

    std::vector<Run> runs_;
    std::vector<float> lineWidths_;
    float pixelSize_ = 24;
    float lineHeight_ = 0;
    float maxWidth_ = 0;
    float x_ = 0;
    float pendingSpace_ = 0;
    bool lineHasContent_ = false;
    bool afterWrap_ = false;  // spaces at the start of a wrapped line are dropped
    size_t wordStart_ = 0;
    float wordWidth_ = 0;
};

}  // namespace engine
