// Label markup: spans, plain text, character references, escaping and the hex colour forms.
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/ui/RichText.h"

using namespace engine;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kYellow{1, 212.0f / 255.0f, 0, 1};
const Color kGreen{0, 1, 0, 1};

struct MarkupCase {
    const char* input;
    std::vector<RichText::Span> spans;
    bool hadMarkup;
};

class RichTextCases : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextCases, ParsesSpansAndPlainText) {
    const auto& c = GetParam();
    auto parsed = RichText::Parse(c.input);
    EXPECT_EQ(parsed.spans, c.spans) << c.input;
    std::string plain;
    for (const auto& s : c.spans) plain += s.text;
    EXPECT_EQ(parsed.plain, plain) << c.input;
    EXPECT_EQ(RichText::Strip(c.input), plain) << c.input;
    EXPECT_EQ(parsed.hadMarkup, c.hadMarkup) << c.input;
}

const MarkupCase kMarkupCases[] = {
    MarkupCase{"plain text", {{"plain text", std::nullopt, false}}, false},
    MarkupCase{"", {}, false},
    MarkupCase{"<b>x</b>y", {{"x", std::nullopt, true}, {"y", std::nullopt, false}}, true},
    MarkupCase{"Bem-vindo, agente <color=#FFD400>Nick</color>.",
               {{"Bem-vindo, agente ", std::nullopt, false},
                {"Nick", kYellow, false},
                {".", std::nullopt, false}},
               true},
    // nested: the inner colour and the outer bold both apply
    MarkupCase{
        "<b><color=#00FF00>g</color>b</b>", {{"g", kGreen, true}, {"b", std::nullopt, true}}, true},
    // colours nest: closing the inner one restores the outer
    MarkupCase{"<color=#FF0000>r<color=#00ff00>g</color>r</color>",
               {{"r", kRed, false}, {"g", kGreen, false}, {"r", kRed, false}},
               true},
    // tags left open run to the end
    MarkupCase{"<color=#FFD400>abc", {{"abc", kYellow, false}}, true},
    MarkupCase{"<b>abc", {{"abc", std::nullopt, true}}, true},
    // closings out of order close their own kind
    MarkupCase{"<b><color=#FF0000>x</b>y</color>", {{"x", kRed, true}, {"y", kRed, false}}, true},
    // a closing tag with nothing open, unknown tags and malformed colours are shown as written
    MarkupCase{"</b>x", {{"</b>x", std::nullopt, false}}, false},
    MarkupCase{"<i>x</i>", {{"<i>x</i>", std::nullopt, false}}, false},
    MarkupCase{"<color=red>x</color>", {{"<color=red>x</color>", std::nullopt, false}}, false},
    MarkupCase{"<color=#12345>x", {{"<color=#12345>x", std::nullopt, false}}, false},
    MarkupCase{"a < b > c", {{"a < b > c", std::nullopt, false}}, false},
    MarkupCase{"1 <2 <b>3", {{"1 <2 ", std::nullopt, false}, {"3", std::nullopt, true}}, true},
    MarkupCase{"x<", {{"x<", std::nullopt, false}}, false},
    MarkupCase{"<color=#FF000080>h", {{"h", Color{1, 0, 0, 128.0f / 255.0f}, false}}, true},
    // Character references, and an '&' that starts none.
    MarkupCase{"&lt;b&gt;x &amp;lt;", {{"<b>x &lt;", std::nullopt, false}}, true},
    MarkupCase{"a & b &l; &LT; &", {{"a & b &l; &LT; &", std::nullopt, false}}, false},
    MarkupCase{"<b>&lt;</b>", {{"<", std::nullopt, true}}, true}};

INSTANTIATE_TEST_SUITE_P(Table, RichTextCases, ::testing::ValuesIn(kMarkupCases));

// A label parses each new text into its previous result, reusing its strings: whatever it held
// before, the result is the fresh parse's (no span, colour, face or markup flag left over).
TEST(RichTextTest, ParsingIntoAnEarlierResultGivesTheFreshResult) {
    for (const MarkupCase& before : kMarkupCases) {
        for (const MarkupCase& after : kMarkupCases) {
            SCOPED_TRACE(std::string(before.input) + " then " + after.input);
            RichText::Parsed reused = RichText::Parse(before.input);
            RichText::Parse(after.input, reused);
            RichText::Parsed fresh = RichText::Parse(after.input);
            EXPECT_EQ(reused.spans, fresh.spans);
            EXPECT_EQ(reused.plain, fresh.plain);
            EXPECT_EQ(reused.hadMarkup, fresh.hadMarkup);
        }
    }
}

// Whatever a player types, placed inside markup after escaping, is shown exactly as typed and
// takes the style of the markup around it.
TEST(RichTextTest, EscapedTextIsShownAsWrittenInsideMarkup) {
    for (const char* typed : {"<color=#FF0000>Rui</color>", "</color><b>x", "a&lt;b", "<b", "&",
                              "Zé > Ana & <3", "plain"}) {
        SCOPED_TRACE(typed);
        auto parsed =
            RichText::Parse("Olá <color=#FFD400>" + RichText::Escape(typed) + "</color>!");
        EXPECT_EQ(parsed.plain, std::string("Olá ") + typed + "!");
        ASSERT_EQ(parsed.spans.size(), 3u);
        EXPECT_EQ(parsed.spans[1].text, typed);
        EXPECT_EQ(parsed.spans[1].color, kYellow);
        EXPECT_FALSE(parsed.spans[1].bold);
    }
}

TEST(RichTextTest, NeighbouringPiecesOfOneStyleMerge) {
    auto parsed = RichText::Parse("<color=#FFFFFF>Seus Tokens:</color> <color=#FFD400>5</color>");
    ASSERT_EQ(parsed.spans.size(), 3u);
    EXPECT_EQ(parsed.plain, "Seus Tokens: 5");
    EXPECT_EQ(RichText::Parse("<b>a</b><b>b</b>").spans,
              (std::vector<RichText::Span>{{"ab", std::nullopt, true}}));
}

TEST(ColorTest, HexRoundTripAndRounding) {
    EXPECT_EQ(Color::FromHex("#FFD400"), kYellow);
    EXPECT_EQ(Color::FromHex("ffd400"), kYellow);
    EXPECT_EQ(Color::FromHex("#00000000"), Color::Clear());
    for (const char* bad : {"", "#", "#FFF", "#GG0000", "#FFD4000", "#FFD400FF00"})
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;

    EXPECT_EQ((Color{1, 0.83f, 0}).ToHexRgb(), "FFD400");
    EXPECT_EQ((Color{2, -1, 0.5f, 0.5f}).ToHexRgba(), "FF008080");  // clamped
    // Halves go to the even neighbour: 2.5 → 2, 3.5 → 4, 127.5 → 128.
    EXPECT_EQ((Color{2.5f / 255.0f, 3.5f / 255.0f, 0.5f}).ToHexRgb(), "020480");
}

}  // namespace
