// Trimming, blank checks and invariant casing over UTF-8 text.
#include <gtest/gtest.h>

#include "engine/util/Text.h"

using namespace engine;

// Checks trimming, the blank test and case conversion on UTF-8 bytes, including sequences that are
// cut short or invalid.
TEST(Text, TrimAndBlank) {
    struct Case {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {" \t\r\n\v\f", ""},
        {"  olá  ", "olá"},
        {"\xC2\xA0"
         "a b"
         "\xE3\x80\x80",
         "a b"},                 // no-break and ideographic spaces
        {"\xE2\x80\x83x", "x"},  // em space
        {"ção", "ção"},
        {"\xC3", "\xC3"},  // a cut sequence is text, not space
        {"x \xC2", "x \xC2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.text), c.trimmed) << c.text;
        // Blank must mean exactly that trimming leaves nothing, so the two functions have to agree
        // on what counts as space.
        EXPECT_EQ(IsBlank(c.text), std::string_view(c.trimmed).empty()) << c.text;
    }
}

TEST(Text, InvariantCasing) {
    struct Case {
        const char* upper;
        const char* lower;
    } cases[] = {
        {"TOKEN INVÁLIDO", "token inválido"},
        {"SESSÃO EXPIRADA", "sessão expirada"},
        {"ÇÀÉÍÓÚÂÊÔÕÜ", "çàéíóúâêôõü"},
        {"ŁÓDŹ ŽĽ", "łódź žľ"},
        {"123 -_!", "123 -_!"},
    };
    // Rows are converted both ways, so a pair belongs here only if each side maps back to the
    // other.
    for (const auto& c : cases) {
        EXPECT_EQ(ToLowerInvariant(c.upper), c.lower);
        EXPECT_EQ(ToUpperInvariant(c.lower), c.upper);
    }
    EXPECT_EQ(ToLowerInvariant("Token Inválido"), "token inválido");
    EXPECT_EQ(ToUpperInvariant(" s "), " S ");
    // The literals are split because a hex escape takes in every hex digit that follows, and B
    // would be read as part of it.
    EXPECT_EQ(ToLowerInvariant("A\xFF"
                               "B"),
              "a\xFF"
              "b");  // invalid bytes pass through
    // These two signs sit among the accented letters, 32 code points apart like a real pair, so
    // shifting the whole range by 32 would wrongly swap them.
    EXPECT_EQ(ToLowerInvariant("×÷"), "×÷");
    EXPECT_EQ(ToUpperInvariant("ß"), "ß");
}
