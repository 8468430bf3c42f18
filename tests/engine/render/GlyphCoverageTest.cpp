// Every character the game can show has a glyph in both faces: the game's own texts (each string
// literal under game/), the server's seed texts (questions, prize names) and the characters the
// game's texts are known to need, none falling back to the replacement glyph.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/FontSet.h"
#include "engine/ui/Utf8.h"

namespace agente::test {
namespace {

namespace fs = std::filesystem;

struct Found {
    char32_t c;
    std::string where;
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The contents of every string literal of a C++ source, escapes read, comments and character
// literals skipped.
std::vector<std::pair<std::string, int>> StringLiterals(const std::string& src) {
    std::vector<std::pair<std::string, int>> out;
    int line = 1;
    size_t i = 0, n = src.size();
    auto hexValue = [](char h) {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        return -1;
    };
    while (i < n) {
        char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            size_t end = src.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
            for (size_t k = i; k < end; ++k) line += src[k] == '\n';
            i = end;
        } else if (c == '\'') {
            // A digit separator (1'000) or a character literal.
            if (i > 0 && std::isdigit(static_cast<unsigned char>(src[i - 1]))) {
                ++i;
                continue;
            }
            ++i;
            while (i < n && src[i] != '\'' && src[i] != '\n') i += src[i] == '\\' ? 2 : 1;
            ++i;
        } else if (c == 'R' && i + 1 < n && src[i + 1] == '"') {
            size_t open = src.find('(', i + 2);
            if (open == std::string::npos) break;
            std::string close(1, ')');
            close.append(src, i + 2, open - i - 2).push_back('"');
            size_t end = src.find(close, open + 1);
            if (end == std::string::npos) end = n;
            out.push_back({src.substr(open + 1, end - open - 1), line});
            for (size_t k = i; k < end && k < n; ++k) line += src[k] == '\n';
            i = end + close.size();
        } else if (c == '"') {
            std::string text;
            int at = line;
            ++i;
            while (i < n && src[i] != '"' && src[i] != '\n') {
                if (src[i] != '\\') {
                    text += src[i++];
                    continue;
                }
                char e = i + 1 < n ? src[i + 1] : '\0';
                i += 2;
                if (e == 'u' || e == 'U') {
                    int digits = e == 'u' ? 4 : 8;
                    char32_t cp = 0;
                    for (int k = 0; k < digits && i < n; ++k)
                        cp = cp * 16 + char32_t(hexValue(src[i++]));
                    AppendUtf8(text, cp);
                } else if (e == 'x') {
                    int v = 0;
                    while (i < n && hexValue(src[i]) >= 0) v = v * 16 + hexValue(src[i++]);
                    text += char(v);  // a raw byte of a UTF-8 sequence
                } else if (e == 'n' || e == 't' || e == 'r' || e == '0') {
                    text += ' ';
                } else {
                    text += e;
                }
            }
            ++i;
            out.push_back({text, at});
        } else {
            ++i;
        }
    }
    return out;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsSource(const fs::path& p) {
    auto e = p.extension();
    return e == ".cpp" || e == ".h" || e == ".hpp" || e == ".cc";
}

// Every shown character of the texts under `dir`: string literals of sources, whole text of
// other text files (JSON, CSV, SQL seeds).
void Collect(const fs::path& dir, std::vector<Found>& found, size_t& texts) {
    if (!fs::exists(dir)) return;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const fs::path& p = entry.path();
        std::string content = ReadAll(p);
        std::vector<std::pair<std::string, int>> pieces;
        if (IsSource(p))
            pieces = StringLiterals(content);
        else if (p.extension() == ".json" || p.extension() == ".txt" || p.extension() == ".csv" ||
                 p.extension() == ".sql")
            pieces.push_back({content, 1});
        for (const auto& [text, line] : pieces) {
            ++texts;
            for (size_t pos = 0; pos < text.size(); pos += engine::Utf8::Length(text, pos)) {
                char32_t c = engine::Utf8::Decode(text, pos);
                if (c < 0x20) continue;
                found.push_back({c, p.string() + ":" + std::to_string(line)});
            }
        }
    }
}

std::string Hex(char32_t c) {
    std::ostringstream s;
    s << "U+" << std::hex << std::uppercase << uint32_t(c);
    return s.str();
}

class GlyphCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto loaded = engine::FontSet::Load();
        ASSERT_TRUE(loaded.ok()) << loaded.message;
        fonts = std::move(*loaded);
    }
    static void TearDownTestSuite() { fonts.reset(); }
    static inline std::unique_ptr<engine::FontSet> fonts;
};

TEST_F(GlyphCoverage, CharactersThePortugueseTextsNeedHaveGlyphs) {
    // Accented letters, ordinals, the euro, the en dash of "Token –", the em dash of the terms'
    // title, quotes and ellipsis, and letters of Latin Extended-A names.
    const std::string needed = "ÁÀÂÃÉÊÍÓÔÕÚÇáàâãéêíóôõúüçºª€–—‘’“”…«»•ŁłŒœŠšŽžČčĞğİıŞşŐőŰű";
    for (size_t pos = 0; pos < needed.size(); pos += engine::Utf8::Length(needed, pos)) {
        char32_t c = engine::Utf8::Decode(needed, pos);
        EXPECT_TRUE(fonts->HasGlyph(c)) << Hex(c) << " has no glyph";
    }
    // Outside the loaded ranges nothing is claimed (emoji and CJK show the replacement glyph).
    EXPECT_FALSE(fonts->HasGlyph(U'\U0001F600'));
    EXPECT_FALSE(fonts->HasGlyph(U'\u4E2D'));
    EXPECT_TRUE(fonts->HasGlyph(U'\uFFFD'));
}

TEST_F(GlyphCoverage, EveryTextOfTheGameAndTheServerSeedHasGlyphs) {
    const fs::path root = AGENTE_SOURCE_DIR;
    std::vector<Found> found;
    size_t texts = 0;
    Collect(root / "game", found, texts);
    Collect(root / "server" / "seed", found, texts);
    Collect(root / "assets", found, texts);
    ASSERT_GT(texts, 0u) << "no texts found under " << root;
    int missing = 0;
    size_t beyondAscii = 0;
    for (const Found& f : found) {
        if (f.c >= 0x80) ++beyondAscii;
        if (fonts->HasGlyph(f.c)) continue;
        if (++missing <= 20) ADD_FAILURE() << Hex(f.c) << " at " << f.where << " has no glyph";
    }
    EXPECT_EQ(missing, 0);
    // The scan reads the texts' accents (an empty scan would pass for nothing).
    EXPECT_GT(beyondAscii, 0u);
}

TEST(StringLiteralScan, ReadsEscapesRawStringsAndSkipsCommentsAndCharacters) {
    const std::string src =
        "// \"não\" in a comment\n"
        "/* \"€\" */ char q = '\"'; int n = 1'000;\n"
        "auto a = \"Olá\\n\\u00e7\"; auto b = R\"x(Sem \"aspas\")x\";\n";
    auto lits = StringLiterals(src);
    ASSERT_EQ(lits.size(), 2u);
    EXPECT_EQ(lits[0].first, "Olá ç");
    EXPECT_EQ(lits[0].second, 3);
    EXPECT_EQ(lits[1].first, "Sem \"aspas\"");
}

}  // namespace
}  // namespace agente::test
