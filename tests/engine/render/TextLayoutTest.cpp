// Line breaking with the real fonts (no window needed): where lines break, how long words and
// line breaks are handled, and that the layout's measure is the one the UI's layout gets.
#include <gtest/gtest.h>

#include "engine/render/FontMeasurer.h"
#include "engine/render/FontSet.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/World.h"
#include "engine/ui/UiBuilder.h"

namespace agente::test {
namespace {

using engine::TextLayout;

// Compares laid-out text with widths measured by TextLayout::Advance on the same fonts, so no
// glyph width is written down and another font moves both sides together. The fonts are loaded
// once and shared by the whole suite. Lay covers plain text, the second test lays out parsed
// markup spans, and the last one goes through the measurer that labels use.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto loaded = engine::FontSet::Load();
        ASSERT_TRUE(loaded.ok()) << loaded.message;
        fonts = std::move(*loaded);
    }
    static void TearDownTestSuite() { fonts.reset(); }
    static float Width(std::string_view text, float size = 30) {
        return TextLayout::Advance(*fonts->Pick(false, size), size, text);
    }
    static TextLayout Lay(std::string_view text, float maxWidth, float size = 30) {
        TextLayout layout;
        TextLayout::Style style;
        style.pixelSize = size;
        style.maxWidth = maxWidth;
        layout.BuildPlain(*fonts, text, style);
        return layout;
    }
    static inline std::unique_ptr<engine::FontSet> fonts;
};

TEST_F(TextLayoutTest, BreaksLinesAtSpacesLineBreaksAndInsideOverlongWords) {
    struct Case {
        const char* name;
        std::string text;
        float maxWidth;
        // 0: not checked in the loop; the overlong word's count depends on the font and is worked
        // out after it.
        int lines;
        float widest;  // 0: not checked
    };
    // With 2 pixels to spare the first two words fit and the third must wrap. The widest line is
    // then exactly twoWords, so the space at the break adds no width.
    const float twoWords = Width("Início de");
    const Case cases[] = {
        {"one line without wrapping", "Início de sessão do agente", 0, 1,
         Width("Início de sessão do agente")},
        {"wraps where a word would overflow", "Início de sessão", twoWords + 2, 2, twoWords},
        {"a line break always breaks", "Início\nde", 0, 2, Width("Início")},
        {"spaces at a wrapped line's start are dropped", "Início      sessão", Width("sessão") + 4,
         2, Width("sessão")},
        {"an overlong word breaks between letters", std::string(40, 'W'), 200, 0, 0},
        {"an empty text is one empty line", "", 300, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout layout = Lay(c.text, c.maxWidth);
        if (c.lines > 0) {
            EXPECT_EQ(layout.LineCount(), c.lines);
        }
        if (c.widest > 0) {
            EXPECT_NEAR(layout.Size().x, c.widest, 0.01f);
        }
        // A maxWidth of 0 means no wrapping, so there is no bound to hold.
        if (c.maxWidth > 0) {
            EXPECT_LE(layout.Size().x, c.maxWidth + 0.01f);
        }
        // A line is 1.2 times the font size, 36 at size 30, and the empty text still takes one.
        EXPECT_FLOAT_EQ(layout.Size().y, float(layout.LineCount()) * 30 * 1.2f);
    }
    TextLayout broken = Lay(std::string(40, 'W'), 200);
    int perLine = int(200 / Width("W"));
    // Division rounded up. If a W were 28 wide, 7 would fit in 200 and (40 + 6) / 7 gives 6 lines:
    // five full ones and one of 5 letters.
    EXPECT_EQ(broken.LineCount(), (40 + perLine - 1) / perLine);
}

TEST_F(TextLayoutTest, StyledPiecesOfOneWordStayTogetherAndBoldIsWider) {
    // "Tok<b>en</b>" is one word: the line breaks before it, not between its pieces.
    auto parsed = engine::RichText::Parse("Orbital Tok<b>en</b>");
    TextLayout layout;
    TextLayout::Style style;
    style.pixelSize = 30;
    style.maxWidth = Width("Orbital Tok") + 2;
    layout.Build(*fonts, parsed.spans, style);
    EXPECT_EQ(layout.LineCount(), 2);
    float bolden = TextLayout::Advance(*fonts->Pick(true, 30), 30, "en");
    // The line count alone would not prove it, as a break between the pieces also gives two lines.
    // The last line must be as wide as the regular "Tok" and the bold "en" together.
    EXPECT_NEAR(layout.LastLineWidth(), Width("Tok") + bolden, 0.01f);
    EXPECT_GT(TextLayout::Advance(*fonts->Pick(true, 30), 30, "Token"), Width("Token"));
}

TEST_F(TextLayoutTest, TheInstalledMeasureGivesLabelsTheirDrawnHeight) {
    engine::FontMeasurer measurer(*fonts);
    engine::TextMeasurer::Install(&measurer);
    engine::World world;
    auto* canvas = engine::UiBuilder::AddCanvas(world, "Canvas");
    auto* label = engine::UiBuilder::AddLabel(&canvas->GetGameObject(), "Texto",
                                              "Uma pergunta longa sobre o oceano Atlântico", 30);
    engine::RectTransform::Of(label->GetGameObject())->SetWidth(Width("Uma pergunta longa") + 4);
    EXPECT_FLOAT_EQ(label->PreferredHeight(),
                    Lay(label->PlainText(), Width("Uma pergunta longa") + 4).Size().y);
    // Three lines of 36, 108 in all: a fixed figure, so the check above cannot pass merely because
    // both sides share one mistake.
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 3 * 36.0f);
    // The measurer is a local, so its pointer is taken out before it dies. The checks above are
    // EXPECTs, which do not return early, so this line is reached.
    engine::TextMeasurer::Install(nullptr);
}

}  // namespace
}  // namespace agente::test
