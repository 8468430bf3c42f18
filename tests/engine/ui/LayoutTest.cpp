// Rectangles, canvas scaling, vertical stacking, content fitting, scroll positions and pictures
// kept in shape.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/ServiceSet.h"
#include "engine/core/Platform.h"
#include "engine/core/Settings.h"
#include "engine/scene/World.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayout.h"

using namespace engine;

namespace {

// Builds small widget trees on a 720 × 1280 canvas and compares the computed rectangles, sizes and
// scroll positions with values worked out by hand. Rectangles are given by their lower-left corner
// with y growing upwards, so a row placed from the top has a negative anchored position. Anchors
// and margins are read back at once, but stacked rows and fitted containers need a LayoutRebuilder
// call before their sizes are read. Screen size, orientation and frame rate are static platform
// state, which the fixture resets before and after each test. The last test covers that platform
// state and the platform setting.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::ResetDisplayState();  // 720 × 1280, the reference: scale 1
        canvas = UiBuilder::AddCanvas(world, "Canvas");
        root = &canvas->GetGameObject();
    }
    void TearDown() override { Platform::ResetDisplayState(); }
    World world;
    Canvas* canvas = nullptr;
    GameObject* root = nullptr;
};

TEST_F(LayoutTest, AnchorsPivotAndScalePlaceRectangles) {
    auto* panel = UiBuilder::AddRect(root, "Panel");
    panel->Place({0.5f, 0.5f}, {10, -20}, {200, 100});
    // The canvas centre is (360, 640). The offset moves it to (370, 620), and half the size is
    // taken off: 370 - 100 = 270 and 620 - 50 = 570.
    ExpectRect(panel->RectInParent(), 270, 570, 200, 100);

    auto* child = UiBuilder::AddRect(&panel->GetGameObject(), "Fill");
    child->Stretch(20, 10, 20, 10);
    // The margins come off both sides: 200 - 2 × 20 = 160 and 100 - 2 × 10 = 80. The position is
    // relative to the panel, while CanvasRect adds the panel's corner: 270 + 20 and 570 + 10.
    ExpectRect(child->RectInParent(), 20, 10, 160, 80);
    ExpectRect(child->CanvasRect(), 290, 580, 160, 80);

    // A scaled parent scales its children about its pivot.
    panel->GetTransform().localScale = {2, 2, 1};
    // The pivot is the panel's centre, (370, 620), which is the child's centre as well. Doubling
    // gives 320 × 160 around it, so the corner is 370 - 160 = 210 and 620 - 80 = 540.
    ExpectRect(child->CanvasRect(), 210, 540, 320, 160);
    EXPECT_EQ(child->CanvasScale(), (Vector2f{2, 2}));

    auto* top = UiBuilder::AddRect(root, "Top");
    // The arguments are height, left margin and right margin: the width is 720 - 10 - 30 = 680 and
    // the bottom edge 1280 - 100 = 1180.
    top->StretchTop(100, 10, 30);
    ExpectRect(top->RectInParent(), 10, 1180, 680, 100);
    // The top edge stays at 1280 when the height changes, so the bottom edge rises from 1180 to
    // 1230.
    top->SetHeight(50);
    ExpectRect(top->RectInParent(), 10, 1230, 680, 50);
}

TEST_F(LayoutTest, CanvasScalerFollowsTheScreen) {
    auto* scaler = root->GetComponent<CanvasScaler>();
    // Both axes are twice the reference here, so the result does not depend on the match setting.
    // The next sizes make the axes disagree to show which one counts.
    EXPECT_FLOAT_EQ(scaler->ScaleFactorFor({1440, 2560}), 2);
    scaler->matchWidthOrHeight = 0;  // width only
    EXPECT_FLOAT_EQ(scaler->ScaleFactorFor({1440, 1280}), 2);
    scaler->matchWidthOrHeight = 1;  // height only
    EXPECT_FLOAT_EQ(scaler->ScaleFactorFor({1440, 1280}), 1);
    scaler->matchWidthOrHeight = 0.5f;  // a logarithmic blend: √(2 × 0.5) = 1
    EXPECT_FLOAT_EQ(scaler->ScaleFactorFor({1440, 640}), 1);
    // The landscape set-up of phones: reference 1280 × 720, matching the height.
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 1;
    Platform::SetScreenSize(2400, 1080);
    // The height decides: 1080 / 720 = 1.5. The canvas then measures 2400 / 1.5 = 1600 by 1080 /
    // 1.5 = 720 units.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
    EXPECT_NEAR(canvas->Size().x, 1600, 0.01f);
    EXPECT_NEAR(canvas->Size().y, 720, 0.01f);
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1.25f;
    // The fixed factor replaces the reference resolution: 2400 / 1.25 = 1920. The new size is read
    // without a rebuild or a world step.
    EXPECT_NEAR(canvas->Size().x, 1920, 0.01f);
}

TEST_F(LayoutTest, VerticalLayoutStacksShownChildrenFromTheTop) {
    auto* list = UiBuilder::AddRect(root, "List");
    list->Place({0, 1}, {0, 0}, {400, 1000}, {0, 1});  // top-left corner of the canvas
    auto* layout = list->GetGameObject().AddComponent<VerticalLayout>();
    // The order is left, right, top, bottom, as the 20 above the first row and the 5 in the
    // preferred height show.
    layout->padding = {10, 10, 20, 5};
    layout->spacing = 4;
    GameObject* box = &list->GetGameObject();
    auto* a = UiBuilder::AddRect(box, "A");
    // The width of 50 is overwritten by the layout with 400 - 10 - 10 = 380. The height of 100 is
    // kept, because controlChildHeight is not set here.
    a->SetSize({50, 100});
    auto* hidden = UiBuilder::AddRect(box, "Hidden");
    hidden->GetGameObject().SetActive(false);
    auto* b = UiBuilder::AddRect(box, "B");
    b->SetSize({50, 60});
    auto* free = UiBuilder::AddRect(box, "Free");
    // A child that ignores the layout takes no row and no spacing, and keeps the place it is given
    // on the next line.
    free->GetGameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    free->Place({0.5f, 0.5f}, {0, 0}, {10, 10});

    LayoutRebuilder::ForceRebuild(*root);
    // Widths fill the padding; rows go down from the top padding, 4 apart.
    ExpectRect(a->RectInParent(), 10, 1000 - 20 - 100, 380, 100);
    ExpectRect(b->RectInParent(), 10, 1000 - 20 - 100 - 4 - 60, 380, 60);
    EXPECT_FLOAT_EQ(b->anchoredPosition.y, -(20 + 100 + 4 + 30));  // pivot at the centre
    // Centred in the 400 × 1000 list: 200 - 5 = 195 and 500 - 5 = 495.
    ExpectRect(free->RectInParent(), 195, 495, 10, 10);
    // Top padding, two rows, one gap and the bottom padding make 189. The hidden child adds
    // neither a height nor a second gap.
    EXPECT_FLOAT_EQ(layout->PreferredHeight(), 20 + 100 + 4 + 60 + 5);

    // Fitting the container to its rows.
    list->GetGameObject().AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuild(*root);
    EXPECT_FLOAT_EQ(list->Size().y, 189);
    hidden->GetGameObject().SetActive(true);
    LayoutRebuilder::RebuildAll(world);
    // Once shown, the third row brings its own 100 and one more gap of 4, so the list grows from
    // 189 to 293.
    EXPECT_FLOAT_EQ(list->Size().y, 189 + 4 + 100);
}

// Two columns (cards across a wide screen): rows of two, equal column widths, each row as tall
// as its tallest child, an odd last child alone in the left column.
TEST_F(LayoutTest, VerticalLayoutInColumnsFillsRowsLeftToRight) {
    auto* list = UiBuilder::AddRect(root, "List");
    list->Place({0, 1}, {0, 0}, {410, 1000}, {0, 1});
    auto* layout = list->GetGameObject().AddComponent<VerticalLayout>();
    layout->padding = {10, 10, 20, 5};
    layout->spacing = 10;
    layout->columns = 2;
    GameObject* box = &list->GetGameObject();
    RectTransform* cards[3];
    const float heights[3] = {100, 140, 60};
    for (int i = 0; i < 3; ++i) {
        cards[i] = UiBuilder::AddRect(box, "Card" + std::to_string(i));
        cards[i]->SetSize({50, heights[i]});
    }
    LayoutRebuilder::ForceRebuild(*root);
    // Inner width 390: two columns of 190, 10 apart.
    ExpectRect(cards[0]->RectInParent(), 10, 1000 - 20 - 100, 190, 100);
    ExpectRect(cards[1]->RectInParent(), 210, 1000 - 20 - 140, 190, 140);
    ExpectRect(cards[2]->RectInParent(), 10, 1000 - 20 - 140 - 10 - 60, 190, 60);
    EXPECT_FLOAT_EQ(layout->PreferredHeight(), 20 + 140 + 10 + 60 + 5);

    // Back to one column: the plain stack again.
    layout->columns = 1;
    LayoutRebuilder::ForceRebuild(*root);
    ExpectRect(cards[1]->RectInParent(), 10, 1000 - 20 - 100 - 10 - 140, 390, 140);
    EXPECT_FLOAT_EQ(layout->PreferredHeight(), 20 + 100 + 10 + 140 + 10 + 60 + 5);
}

// The room a screen has to spare goes to what is flexible: a list under a header stretches to
// the footer, in one column and, inside a pane, in two; without a flexible child the stack keeps
// its heights and the room stays below it.
TEST_F(LayoutTest, FlexibleChildrenTakeTheRoomLeft) {
    auto* screen = UiBuilder::AddRect(root, "Screen");
    screen->Place({0, 1}, {0, 0}, {600, 1000}, {0, 1});
    auto* layout = screen->GetGameObject().AddComponent<VerticalLayout>();
    layout->controlChildHeight = true;
    layout->spacing = 10;
    auto fixed = [](GameObject* parent, const char* name, float h) {
        auto* r = UiBuilder::AddRect(parent, name);
        auto* e = r->GetGameObject().AddComponent<LayoutElement>();
        e->preferredHeight = e->minHeight = h;
        return r;
    };
    GameObject* s = &screen->GetGameObject();
    RectTransform* header = fixed(s, "Header", 100);
    RectTransform* list = fixed(s, "List", 200);
    RectTransform* footer = fixed(s, "Footer", 50);
    LayoutRebuilder::ForceRebuild(*root);
    EXPECT_FLOAT_EQ(list->Size().y, 200);  // nothing flexible: the stack as it is
    EXPECT_FLOAT_EQ(footer->RectInParent().y, 1000 - 100 - 10 - 200 - 10 - 50);

    list->GetGameObject().GetComponent<LayoutElement>()->flexibleHeight = 1;
    LayoutRebuilder::ForceRebuild(*root);
    ExpectRect(header->RectInParent(), 0, 900, 600, 100);
    ExpectRect(list->RectInParent(), 0, 60, 600, 1000 - 100 - 50 - 20);
    ExpectRect(footer->RectInParent(), 0, 0, 600, 50);

    // Two panes side by side: the one holding the list stretches to the row, and its list with
    // it, in the same pass; the other keeps its own height.
    layout->columns = 2;
    RectTransform* panes[2];
    for (int i = 0; i < 2; ++i) {
        panes[i] = UiBuilder::AddRect(s, i ? "Pane2" : "Pane1");
        auto* l = panes[i]->GetGameObject().AddComponent<VerticalLayout>();
        l->controlChildHeight = true;
    }
    for (RectTransform* r : {header, list, footer})
        r->GetGameObject().SetParent(&panes[1]->GetGameObject());
    fixed(&panes[0]->GetGameObject(), "Card", 300);
    LayoutRebuilder::ForceRebuild(*root);
    EXPECT_FLOAT_EQ(panes[0]->Size().y, 300);
    EXPECT_FLOAT_EQ(panes[1]->Size().y, 1000);
    EXPECT_FLOAT_EQ(list->Size().y, 1000 - 100 - 50);
    EXPECT_FLOAT_EQ(footer->RectInParent().y, 0);
}

TEST_F(LayoutTest, ControlledHeightsComeFromLayoutElementsAndWrappedText) {
    auto* list = UiBuilder::AddRect(root, "List");
    list->StretchTop(0);
    auto* layout = list->GetGameObject().AddComponent<VerticalLayout>();
    // Row heights now come from what the children prefer, not from the sizes of their rectangles.
    layout->controlChildHeight = true;
    list->GetGameObject().AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;

    // A block of at least 180, holding a label that fills it with 20 of margin.
    auto* block = UiBuilder::AddRect(&list->GetGameObject(), "Pergunta_1");
    auto* element = block->GetGameObject().AddComponent<LayoutElement>();
    element->minHeight = element->preferredHeight = 180;
    Text* text = UiBuilder::AddLabel(&block->GetGameObject(), "Texto", "curta", 24);
    RectTransform::Of(text->GetGameObject())->Stretch(20, 20, 20, 20);
    // A label that sizes itself from its wrapped text.
    Text* note =
        UiBuilder::AddLabel(&list->GetGameObject(), "Nota", std::string(200, 'x') + " fim");

    // Wrapped height depends on width, so the rebuild has to settle the widths before it can ask
    // the labels for their heights.
    LayoutRebuilder::ForceRebuild(*root);
    EXPECT_FLOAT_EQ(block->Size().y, 180);
    EXPECT_FLOAT_EQ(RectTransform::Of(text->GetGameObject())->Size().x, 720 - 40);
    float lineHeight = 24 * TextMeasurer::kLineHeight;
    EXPECT_FLOAT_EQ(text->PreferredHeight(), lineHeight);
    float noteHeight = RectTransform::Of(note->GetGameObject())->Size().y;
    EXPECT_GT(noteHeight, 3 * lineHeight);  // 200 letters do not fit one line of 720
    EXPECT_FLOAT_EQ(noteHeight, note->PreferredHeight());
    // With no padding or spacing set, the fitted list is exactly the sum of its two rows.
    EXPECT_FLOAT_EQ(list->Size().y, 180 + noteHeight);

    // A longer question grows its block to the text plus 40.
    text->SetText(std::string(400, 'y'));
    // The preferred height is read before the rebuild, using the width of 680 that the previous
    // one gave the label. The 40 is the margin of 20 above and below the text.
    float h = std::max(180.0f, text->PreferredHeight() + 40);
    // Makes sure the text really outgrew the minimum; otherwise the checks below would pass with
    // an unchanged block.
    EXPECT_GT(h, 180);
    // The block does not follow its label by itself: the caller has to write the new height into
    // the LayoutElement and rebuild.
    element->minHeight = element->preferredHeight = h;
    LayoutRebuilder::ForceRebuild(*root);
    EXPECT_FLOAT_EQ(block->Size().y, h);
    // The pivot is at the centre, so the note sits below the whole block plus half its own height.
    EXPECT_FLOAT_EQ(RectTransform::Of(note->GetGameObject())->anchoredPosition.y,
                    -(h + noteHeight / 2));
}

// The player's text size: labels, fields and lists measure (and so are laid out) at their font
// size times the run's factor, a stacked label grows with it, and a factor out of range is held
// inside it. A world without services draws the design's sizes.
TEST_F(LayoutTest, TheRunsTextSizeScalesWhatTextsMeasure) {
    auto* list = UiBuilder::AddRect(root, "List");
    list->StretchTop(0);
    auto* layout = list->GetGameObject().AddComponent<VerticalLayout>();
    layout->controlChildHeight = true;
    // About three lines of 20-point letters across the 720 of the canvas.
    Text* note = UiBuilder::AddLabel(&list->GetGameObject(), "Nota", std::string(150, 'x'), 20);
    for (int i = 1; i < 20; ++i) note->SetText(note->GetText() + " palavra");
    InputField* field = UiBuilder::AddInput(&list->GetGameObject(), "Campo", "");
    Dropdown* list2 = UiBuilder::AddDropdown(&list->GetGameObject(), "Lista", {"a"});

    EXPECT_EQ(note->ShownFontSize(), 20);
    LayoutRebuilder::ForceRebuild(*root);
    float plain = RectTransform::Of(note->GetGameObject())->Size().y;

    ServiceSet services;
    world.SetServices(&services.Services());
    struct Case {
        float asked, held;
    };
    for (Case c : {Case{1.5f, 1.5f}, Case{1.25f, 1.25f}, Case{3, 2}, Case{0.5f, 1}}) {
        SCOPED_TRACE(c.asked);
        TextScale::Set(services.Services(), c.asked);
        EXPECT_FLOAT_EQ(TextScale::Of(*note), c.held);
        EXPECT_EQ(note->ShownFontSize(), int(std::lround(20 * c.held)));
        EXPECT_EQ(field->ShownFontSize(), int(std::lround(float(field->fontSize) * c.held)));
        EXPECT_EQ(list2->ShownFontSize(), int(std::lround(float(list2->fontSize) * c.held)));
        LayoutRebuilder::ForceRebuild(*root);
        float grown = RectTransform::Of(note->GetGameObject())->Size().y;
        EXPECT_FLOAT_EQ(grown, note->PreferredHeight());
        // Larger letters wrap into more lines, each of them taller.
        if (c.held > 1) {
            EXPECT_GT(grown, plain * c.held);
        }
    }
    world.SetServices(nullptr);
    EXPECT_EQ(note->ShownFontSize(), 20);
}

TEST_F(LayoutTest, TextMeasureWrapsWordsAndBreaksLongOnes) {
    const auto& m = TextMeasurer::Current();
    // Expected sizes are built from the measurer's own constants, so they hold if those change.
    // The 0.1 added to the wrap widths below keeps a rounding error from pushing the fourth letter
    // onto a new line.
    float advance = 10 * TextMeasurer::kAdvance, line = 10 * TextMeasurer::kLineHeight;
    // Empty text still has the height of one line. A width of 0 means no wrapping.
    EXPECT_EQ(m.Measure("", 10, false, 1, 0), (Vector2f{0, line}));
    EXPECT_EQ(m.Measure("abc de", 10, false, 1, 0), (Vector2f{6 * advance, line}));
    // "abc de" in a width of 4 letters: two lines.
    EXPECT_EQ(m.Measure("abc de", 10, false, 1, 4 * advance + 0.1f),
              (Vector2f{3 * advance, 2 * line}));
    // One word of 10 letters in lines of 4: three lines.
    EXPECT_FLOAT_EQ(m.Measure("abcdefghij", 10, false, 1, 4 * advance + 0.1f).y, 3 * line);
    // The empty line between the two breaks counts as a full line.
    EXPECT_FLOAT_EQ(m.Measure("a\n\nb", 10, false, 1, 0).y, 3 * line);
    // Three characters, although they take five bytes.
    EXPECT_FLOAT_EQ(m.Measure("ção", 10, false, 1, 0).x, 3 * advance);
}

TEST_F(LayoutTest, ScrollPositionIsNormalisedAndClamped) {
    ScrollView* view = UiBuilder::AddScrollView(root, "scrollRect");
    RectTransform::Of(view->GetGameObject())->SetSize({600, 800});
    GameObject* content = &view->content->GetGameObject();
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 20; ++i) {
        auto* row = UiBuilder::AddRect(content, "Row" + std::to_string(i));
        row->SetSize({600, 100});
        rows.push_back(row);
    }
    std::vector<Vector2f> events;
    view->onValueChanged.AddListener([&](Vector2f p) { events.push_back(p); });
    // The rows get their places and the content its height here; the scroll range cannot be known
    // before.
    LayoutRebuilder::ForceRebuild(*root);
    EXPECT_FLOAT_EQ(view->ContentSize().y, 2000);
    EXPECT_FLOAT_EQ(view->ViewportSize().y, 800);
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1);  // starts at the top

    view->SetVerticalNormalizedPosition(0);
    // The range is content minus viewport, 2000 - 800 = 1200. Position 0 is the bottom, where the
    // content has moved up by all of it.
    EXPECT_NEAR(view->content->anchoredPosition.y, 1200, 0.01f);
    view->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    view->SetVerticalNormalizedPosition(7);  // clamped
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1);
    // One event for each of the three calls that moved the content; the rebuild reported none.
    EXPECT_EQ(events.size(), 3u);

    view->Scroll({0, -3});  // three steps down, 40 units each
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 1 - 120.0f / 1200, 1e-4f);
    view->Drag({0, 5000});  // dragging far up stops at the bottom
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 0);
    // From the bottom the content goes back down by 600 of its 1200, which is the middle.
    view->Drag({0, -600});
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 0.5f, 1e-4f);

    // A row's place in the container is what the ranking scrolls by.
    EXPECT_FLOAT_EQ(rows[5]->anchoredPosition.y, -550);

    // Content that fits reads 1 and sits at the top.
    for (int i = 5; i < 20; ++i) world.Destroy(&rows[size_t(i)]->GetGameObject());
    // Five rows of 100 remain in a viewport of 800. No world step runs in between, so the rebuild
    // must already leave out the destroyed rows.
    LayoutRebuilder::ForceRebuild(*root);
    view->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1);
    EXPECT_NEAR(view->content->CanvasRect().Max().y, view->viewport->CanvasRect().Max().y, 0.01f);
}

TEST_F(LayoutTest, ImageKeepsItsPictureInShape) {
    Image* image = UiBuilder::AddImage(root, "imgGrande", Picture::Solid("p", 200, 100, 255, 0, 0));
    RectTransform::Of(image->GetGameObject())->SetSize({400, 400});
    ExpectRect(image->DrawRect(), 0, 0, 400, 400);
    image->preserveAspect = true;
    // The 2:1 picture fills the width and needs a height of 200. The 200 left over is shared by
    // the pivot: 0.5 × 200 = 100 below it.
    ExpectRect(image->DrawRect(), 0, 100, 400, 200);
    RectTransform::Of(image->GetGameObject())->pivot = {0.5f, 0};
    ExpectRect(image->DrawRect(), 0, 0, 400, 200);
    image->picture = Picture::Solid("tall", 10, 40, 0, 0, 0);
    // At 10 × 40 the height is the limit: the scale is 10, the width 100, and the pivot puts half
    // of the spare 300 on the left.
    ExpectRect(image->DrawRect(), 150, 0, 100, 400);
    image->SetNativeSize();
    EXPECT_EQ(RectTransform::Of(image->GetGameObject())->Size(), (Vector2f{10, 40}));
    // A 2 × 2 picture needs 16 bytes of RGBA. Too few give an empty picture, not a null pointer.
    EXPECT_TRUE(Picture::FromRgba("bad", 2, 2, {1, 2, 3})->Empty());
}

TEST_F(LayoutTest, PlatformIdentityComesFromTheSetting) {
    Settings s;
    Platform::DeclareSettings(s);
    EXPECT_TRUE(Platform::IsDesktop(s));
    EXPECT_EQ(Platform::System(s), DesktopSystem::Linux);
    ASSERT_TRUE(s.Set("platform", "phone"));
    EXPECT_TRUE(Platform::IsPhone(s));
    EXPECT_EQ(Platform::System(s), DesktopSystem::None);
    ASSERT_TRUE(s.Set("platform", "editor"));
    EXPECT_TRUE(Platform::IsDevelopmentPreview(s));
    // Set accepts a name the platform code does not know, and the identity falls back to desktop.
    ASSERT_TRUE(s.Set("platform", "toaster"));
    EXPECT_TRUE(Platform::IsDesktop(s));

    EXPECT_EQ(Platform::TargetFrameRate(), 30);
    Platform::SetTargetFrameRate(60);
    Platform::SetAllowed({false, false, true, true});
    // With AutoRotation the answer comes from the allowed orientations set just before; a fixed
    // Portrait overrides them.
    Platform::SetOrientation(ScreenOrientation::AutoRotation);
    EXPECT_TRUE(Platform::WantsLandscape());
    Platform::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_FALSE(Platform::WantsLandscape());
    Platform::ResetDisplayState();
    EXPECT_EQ(Platform::TargetFrameRate(), 30);
}

}  // namespace
