// What the window shows of labels and inputs: readable glyphs (accents included), colours of
// the label and of its markup spans, the bold face, and masked inputs that hide their text.
#include <algorithm>

#include "engine/ui/UiBuilder.h"
#include "tests/engine/render/RenderFixture.h"

namespace agente::test {
namespace {

using namespace engine;

constexpr Color kDark{0.04f, 0.06f, 0.15f, 1};

class WidgetDraw : public RenderFixture {
protected:
    // A canvas whose whole screen is one dark colour, so ink is all that differs.
    GameObject* Screen() {
        Canvas* canvas = UiBuilder::AddCanvas(World(), "Canvas");
        UiBuilder::AddPanel(&canvas->GetGameObject(), "Fundo", kDark);
        return &canvas->GetGameObject();
    }
    Text* Label(GameObject* parent, const std::string& text, Vector2f topLeft, Vector2f size,
                int fontSize, Color color = Color::White()) {
        Text* t = UiBuilder::AddLabel(parent, "Label", text, fontSize, color);
        // Canvas units are pixels here: the window is the 720 × 1280 reference.
        RectTransform::Of(t->GetGameObject())->Place({0, 1}, {topLeft.x, -topLeft.y}, size, {0, 1});
        t->alignment = Alignment::UpperLeft;
        return t;
    }
    // Rows [first, last] that hold ink in the box, or {-1, -1}.
    static std::pair<int, int> InkRows(const Picture& p, PixelBox box) {
        int first = -1, last = -1;
        for (int y = box.y0; y < box.y1; ++y)
            if (Ink(p, {box.x0, y, box.x1, y + 1}) > 0) {
                if (first < 0) first = y;
                last = y;
            }
        return {first, last};
    }
};

TEST_F(WidgetDraw, AccentedLettersAndSignsDrawTheirOwnGlyphs) {
    GameObject* root = Screen();
    struct Pair {
        const char* base;
        const char* marked;
        bool markAbove;
    };
    const Pair pairs[] = {{"a", "ã", true}, {"e", "é", true}, {"o", "ô", true}, {"c", "ç", false}};
    std::vector<std::pair<Text*, Text*>> labels;
    float y = 20;
    for (const Pair& p : pairs) {
        labels.push_back({Label(root, p.base, {40, y}, {200, 200}, 120),
                          Label(root, p.marked, {260, y}, {200, 200}, 120)});
        y += 230;
    }
    // Signs beside what a missing glyph would show: a question mark or the replacement glyph.
    const char* signs[] = {"º", "ª", "€", "—"};
    std::vector<Text*> signLabels;
    for (int i = 0; i < 4; ++i)
        signLabels.push_back(Label(root, signs[i], {500, 20.0f + 230 * i}, {200, 200}, 120));
    Text* question = Label(root, "?", {40, 940}, {200, 200}, 120);
    Text* replacement = Label(root, "\uFFFD", {260, 940}, {200, 200}, 120);
    Frames(2);
    auto shot = Shot("accents");
    ASSERT_EQ(shot->width, 720);
    // Not blank: the screen has its background and ink.
    EXPECT_GT(Ink(*shot, {0, 0, 720, 1280}), 2000);

    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(pairs[i].marked);
        PixelBox base = BoxOf(*RectTransform::Of(labels[i].first->GetGameObject()));
        PixelBox marked = BoxOf(*RectTransform::Of(labels[i].second->GetGameObject()));
        auto [top, bottom] = InkRows(*shot, base);
        ASSERT_GE(top, 0) << "the base letter drew nothing";
        ASSERT_EQ(marked.y0, base.y0);
        // The accent or the cedilla lies beyond the rows of the plain letter.
        PixelBox beyond = pairs[i].markAbove
                              ? PixelBox{marked.x0, marked.y0, marked.x1, top - 3}
                              : PixelBox{marked.x0, bottom + 3, marked.x1, marked.y1};
        EXPECT_GT(Ink(*shot, beyond), 60) << "no mark drawn";
    }
    auto box = [&](const Text* t) { return BoxOf(*RectTransform::Of(t->GetGameObject())); };
    // How many pixels differ between the ink of two labels' boxes.
    auto differing = [&](PixelBox a, PixelBox b) {
        int n = 0;
        for (int dy = 0; dy < a.Height(); ++dy)
            for (int dx = 0; dx < a.Width(); ++dx)
                n += (Ink(*shot, {a.x0 + dx, a.y0 + dy, a.x0 + dx + 1, a.y0 + dy + 1}) > 0) !=
                     (Ink(*shot, {b.x0 + dx, b.y0 + dy, b.x0 + dx + 1, b.y0 + dy + 1}) > 0);
        return n;
    };
    for (size_t i = 0; i < signLabels.size(); ++i) {
        SCOPED_TRACE(signs[i]);
        PixelBox b = box(signLabels[i]);
        EXPECT_GT(Ink(*shot, b), 150);
        EXPECT_GT(differing(b, box(question)), 300);
        EXPECT_GT(differing(b, box(replacement)), 300);
    }
}

TEST_F(WidgetDraw, ARedFeedbackLineIsRed) {
    GameObject* root = Screen();
    Text* feedback =
        Label(root, "Email ou palavra-passe inválidos.", {40, 600}, {640, 60}, 30, Color::Red());
    Frames(2);
    auto shot = Shot("feedback");
    PixelBox box = BoxOf(*RectTransform::Of(feedback->GetGameObject()));
    int red = Count(*shot, box, [](Rgb c) { return c.r > 170 && c.g < 70 && c.b < 80; });
    int white = Count(*shot, box, [](Rgb c) { return c.r > 170 && c.g > 170 && c.b > 170; });
    EXPECT_GT(red, 300);
    EXPECT_EQ(white, 0);
}

// White text over a white picture vanishes; its dark outline keeps it readable.
TEST_F(WidgetDraw, AnOutlinedLabelReadsOverABrightPicture) {
    Canvas* canvas = UiBuilder::AddCanvas(World(), "Canvas");
    UiBuilder::AddPanel(&canvas->GetGameObject(), "Gelo", Color::White());
    GameObject* root = &canvas->GetGameObject();
    Text* plain = Label(root, "Resposta certa!", {40, 300}, {640, 80}, 40);
    Text* outlined = Label(root, "Resposta certa!", {40, 600}, {640, 80}, 40);
    outlined->outlineColor = {0, 0, 0, 0.85f};
    Frames(2);
    auto shot = Shot("outline");
    auto dark = [](Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; };
    EXPECT_EQ(Count(*shot, BoxOf(*RectTransform::Of(plain->GetGameObject())), dark), 0);
    EXPECT_GT(Count(*shot, BoxOf(*RectTransform::Of(outlined->GetGameObject())), dark), 300);
}

TEST_F(WidgetDraw, AWrappedLabelShowsBothColourSpansAndTheBoldFace) {
    GameObject* root = Screen();
    // At 40 units a line and 260 wide, every word goes on a line of its own.
    Text* label = Label(root,
                        "<color=#FF2020>Vermelho</color> <color=#20FF20>Verde</color> "
                        "<b>NEGRITO</b> NEGRITO",
                        {60, 300}, {260, 300}, 40);
    Frames(2);
    auto shot = Shot("markup");
    PixelBox box = BoxOf(*RectTransform::Of(label->GetGameObject()));
    const int lineHeight = 48;  // 1.2 × the font size
    auto band = [&](int line) {
        return PixelBox{box.x0, box.y0 + line * lineHeight, box.x0 + 400,
                        box.y0 + (line + 1) * lineHeight};
    };
    auto red = [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; };
    auto green = [](Rgb c) { return c.g > 150 && c.r < 80 && c.b < 80; };
    EXPECT_GT(Count(*shot, band(0), red), 150);
    EXPECT_EQ(Count(*shot, band(0), green), 0);
    EXPECT_GT(Count(*shot, band(1), green), 150);
    EXPECT_EQ(Count(*shot, band(1), red), 0);
    // The same word in the bold face carries clearly more ink and runs wider.
    int bold = Ink(*shot, band(2)), regular = Ink(*shot, band(3));
    EXPECT_GT(regular, 150);
    EXPECT_GT(bold, regular * 1.2);
    auto extent = [&](PixelBox b) {
        int right = b.x0;
        for (int x = b.x0; x < b.x1; ++x)
            if (Ink(*shot, {x, b.y0, x + 1, b.y1}) > 0) right = x;
        return right - b.x0;
    };
    EXPECT_GT(extent(band(2)), extent(band(3)));
    // Nothing spills past the fourth line.
    EXPECT_EQ(Ink(*shot, {box.x0, box.y0 + 4 * lineHeight, box.x1, box.y1}), 0);
}

TEST_F(WidgetDraw, AMaskedInputDrawsNoneOfItsCharacters) {
    GameObject* root = Screen();
    auto field = [&](const char* name, InputField::ContentType type, const char* text, float top) {
        InputField* input = UiBuilder::AddInput(root, name, "", type);
        RectTransform::Of(input->GetGameObject())->Place({0, 1}, {60, -top}, {600, 80}, {0, 1});
        input->SetText(text);
        return input;
    };
    InputField* masked = field("Senha", InputField::ContentType::Password, "Segredo", 200);
    InputField* stars = field("Estrelas", InputField::ContentType::Standard, "*******", 400);
    InputField* clear = field("Claro", InputField::ContentType::Standard, "Segredo", 600);
    Frames(2);
    auto shot = Shot("masked");
    auto differing = [&](const InputField* a, const InputField* b) {
        PixelBox ba = BoxOf(*RectTransform::Of(a->GetGameObject()));
        PixelBox bb = BoxOf(*RectTransform::Of(b->GetGameObject()));
        int n = 0;
        for (int y = 0; y < ba.Height(); ++y)
            for (int x = 0; x < ba.Width(); ++x) {
                Rgb p = At(*shot, ba.x0 + x, ba.y0 + y), q = At(*shot, bb.x0 + x, bb.y0 + y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
            }
        return n;
    };
    // The masked field looks exactly like a field holding seven asterisks, not like its text.
    EXPECT_EQ(differing(masked, stars), 0);
    EXPECT_GT(differing(masked, clear), 200);
    EXPECT_EQ(masked->GetText(), "Segredo");
}

TEST_F(WidgetDraw, ImagesKeepTheirAspectAndTakeTheirTint) {
    GameObject* root = Screen();
    // A picture twice as wide as it is tall: red on the left half, white on the right.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            bool red = x < 32;
            rgba.insert(rgba.end(), {255, uint8_t(red ? 0 : 255), uint8_t(red ? 0 : 255), 255});
        }
    auto picture = Picture::FromRgba("bandeira", 64, 32, rgba);
    auto image = [&](const char* name, Vector2f topLeft, bool keep, Color tint) {
        Image* i = UiBuilder::AddImage(root, name, picture);
        // Centred pivot: a kept-aspect picture sits in the middle of its rectangle.
        RectTransform::Of(i->GetGameObject())
            ->Place({0, 1}, {topLeft.x + 150, -topLeft.y - 150}, {300, 300});
        i->preserveAspect = keep;
        i->color = tint;
        return i;
    };
    Image* kept = image("Mantida", {40, 100}, true, Color::White());
    Image* stretched = image("Esticada", {380, 100}, false, Color{0, 0, 1, 1});
    Frames(2);
    auto shot = Shot("images");
    PixelBox k = BoxOf(*RectTransform::Of(kept->GetGameObject()));
    PixelBox s = BoxOf(*RectTransform::Of(stretched->GetGameObject()));
    // Pixels that are not the screen's background.
    const Rgb back = At(*shot, 5, 5);
    auto lit = [&](PixelBox b) {
        return Count(*shot, b, [&](Rgb c) {
            return std::abs(c.r - back.r) + std::abs(c.g - back.g) + std::abs(c.b - back.b) > 12;
        });
    };
    // Kept aspect: a 300 × 150 band centred in the square, nothing above or below it.
    EXPECT_NEAR(lit(k), 300 * 150, 300 * 6);
    EXPECT_EQ(lit({k.x0, k.y0, k.x1, k.y0 + 70}), 0);
    EXPECT_EQ(lit({k.x0, k.y1 - 70, k.x1, k.y1}), 0);
    Rgb left = At(*shot, k.x0 + 30, (k.y0 + k.y1) / 2),
        right = At(*shot, k.x1 - 30, (k.y0 + k.y1) / 2);
    EXPECT_TRUE(left.r > 200 && left.g < 40) << left.r << "," << left.g << "," << left.b;
    EXPECT_TRUE(right.r > 200 && right.g > 200 && right.b > 200);
    // Stretched over the square and tinted blue: red times blue is black, white times blue blue.
    EXPECT_NEAR(lit(s), 300 * 300, 300 * 6);
    Rgb tinted = At(*shot, s.x1 - 30, (s.y0 + s.y1) / 2);
    EXPECT_TRUE(tinted.b > 200 && tinted.r < 30 && tinted.g < 30);
}

}  // namespace
}  // namespace agente::test
