// Font atlas building and face choice.
#include "engine/render/FontSet.h"

#include <array>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Loads the regular and bold faces at a fixed list of sizes into one ImGui atlas, then answers
// which baked face suits a size and whether a character can be drawn. The range and size tables
// drive both the baking and the lookups, so a change to either affects both. Load fills one font
// per size for each face, in table order, and Pick depends on that shared index.
constexpr ImWchar kRanges[] = {
    0x0020, 0x00FF,  // Basic Latin and Latin-1 (ã é ç º ª « »)
    0x0100, 0x017F,  // Latin Extended-A
    0x0300, 0x036F,  // combining accents (decomposed letters in server texts)
    0x2000, 0x206F,  // General Punctuation (– — ‘ ’ “ ” … •)
    0x20AC, 0x20AC,  // €
    0x2122, 0x2122,  // ™
    0x2190, 0x2193,  // arrows
    0x2713, 0x2718,  // check and cross marks
    0xFFFD, 0xFFFD,  // the replacement glyph, for what no range holds
    0,
};

// Must stay in ascending order: Pick takes the first size that is large enough.
constexpr std::array<float, 5> kSizes = {16, 24, 36, 54, 80};

bool ReadFile(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as unreadable.
    return !out.empty();
}

}  // namespace

const ImWchar* FontSet::GlyphRanges() {
    return kRanges;
}

bool FontSet::InRanges(char32_t c) {
    // Steps through (first, last) pairs, both ends included, until the closing 0.
    for (const ImWchar* r = kRanges; r[0]; r += 2)
        if (c >= r[0] && c <= r[1]) return true;
    return false;
}

std::span<const float> FontSet::BakedSizes() {
    return kSizes;
}

Result<std::unique_ptr<FontSet>> FontSet::Load(const std::string& regularPath,
                                               const std::string& boldPath) {
    std::vector<char> regular, bold;
    if (!ReadFile(regularPath, regular))
        return Result<std::unique_ptr<FontSet>>::Fail("cannot read the font " + regularPath +
                                                      " (package fonts-dejavu-core)");
    if (!ReadFile(boldPath, bold))
        return Result<std::unique_ptr<FontSet>>::Fail("cannot read the font " + boldPath +
                                                      " (package fonts-dejavu-core)");

    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<FontSet> set(new FontSet());
    set->atlas_ = std::make_unique<ImFontAtlas>();
    ImFontAtlas& atlas = *set->atlas_;
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
    for (int face = 0; face < 2; ++face) {
        std::vector<char>& data = face == 0 ? regular : bold;
        for (float size : kSizes) {
            ImFontConfig cfg;
            // The atlas copies the file for each size it owns; the copies are freed with it.
            cfg.FontDataOwnedByAtlas = true;
            // Small sizes get double horizontal sampling for smoother edges; the larger ones do
            // without, which saves atlas space.
            cfg.OversampleH = size <= 24 ? 2 : 1;
            cfg.OversampleV = 1;
            // The atlas releases its font data with ImGui's own allocator, so the copy must come
            // from IM_ALLOC.
            void* copy = IM_ALLOC(data.size());
            std::copy(data.begin(), data.end(), static_cast<char*>(copy));
            ImFont* font = atlas.AddFontFromMemoryTTF(copy, int(data.size()), size, &cfg, kRanges);
            if (!font)
                return Result<std::unique_ptr<FontSet>>::Fail("cannot load the font " +
                                                              (face == 0 ? regularPath : boldPath));
            (face == 0 ? set->regular_ : set->bold_).push_back(font);
        }
    }
    if (!atlas.Build())
        return Result<std::unique_ptr<FontSet>>::Fail("cannot build the font atlas");
    return Result<std::unique_ptr<FontSet>>::Ok(std::move(set));
}

// The font pointers belong to the atlas, so releasing it is all the cleanup needed.
FontSet::~FontSet() = default;

ImFont* FontSet::Pick(bool bold, float pixelSize) const {
    const auto& faces = bold ? bold_ : regular_;
    // Allows enlarging by up to about 8.7%: 26 needs 23.92 and takes the 24 face, 27 needs 24.84
    // and takes 36. Above roughly 87 the largest face is used.
    for (size_t i = 0; i < kSizes.size(); ++i)
        if (kSizes[i] >= pixelSize * 0.92f) return faces[i];
    return faces.back();
}

bool FontSet::HasGlyph(char32_t c) const {
    // Rejecting values above 0xFFFF first keeps the cast to ImWchar from cutting a code point down
    // to a different character.
    if (c > 0xFFFF || !InRanges(c)) return false;
    // Checking one size per face is enough, since every size is baked from the same file and
    // ranges.
    return regular_.front()->FindGlyphNoFallback(ImWchar(c)) &&
           bold_.front()->FindGlyphNoFallback(ImWchar(c));
}

}  // namespace engine
