// The game's fonts: DejaVu Sans and Sans Bold baked at a few pixel sizes into one atlas, with
// every glyph of the ranges the game's texts and the server's texts can use (Latin-1, Latin
// Extended-A, combining accents, General Punctuation, the euro sign). Building needs no GL.
#pragma once
#include <imgui.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class FontSet {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Reads both font files and builds the atlas; fails naming the file that could not be read.
    static Result<std::unique_ptr<FontSet>> Load(const std::string& regularPath = kRegularPath,
                                                 const std::string& boldPath = kBoldPath);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Code point pairs (first, last) of what is loaded, ending with 0.
    static const ImWchar* GlyphRanges();
    static bool InRanges(char32_t c);
    // The pixel sizes the faces are baked at, smallest first.
    static std::span<const float> BakedSizes();

    ImFontAtlas& Atlas() { return *atlas_; }
    // The face baked at the smallest size that does not need enlarging much for `pixelSize`.
    ImFont* Pick(bool bold, float pixelSize) const;
    // True when both faces have a real glyph for `c` (not the replacement glyph).
    bool HasGlyph(char32_t c) const;

private:
    FontSet() = default;

    std::unique_ptr<ImFontAtlas> atlas_;
    std::vector<ImFont*> regular_, bold_;  // one per baked size
};

}  // namespace engine
