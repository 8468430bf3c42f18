// The image viewer (fit within 82% of the canvas, never enlarged; clamped index; arrows that stop
// at the ends; the loading state) and the pinch-zoom component (wheel, pinch, pan, clamping, the
// zoom remembered across scenes and in the store).
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiBuilder.h"
#include "game/missions/ImageViewerPopup.h"
#include "game/missions/PinchZoomUI.h"
#include "game/scenes/ImageViewerBuilder.h"
#include "tests/support/GameHarness.h"

using agente::ImageViewerPopup;
using agente::PinchZoomUI;

namespace {

// The viewer fills most of the canvas whatever the picture's size: a small picture is enlarged
// (never shown smaller than the page's own frame), a large one reduced, its shape kept.
TEST(ImageViewerFit, PicturesFillMostOfTheCanvasKeepingTheirShape) {
    // The expected sizes come from one scale for both axes, the smaller of 0.82 × canvas width /
    // picture width and 0.82 × canvas height / picture height. For 2000x1000 on 1000x800 these are
    // 0.41 and 0.656, so 0.41 gives 820x410. For 100x100 they are 8.2 and 6.56, so it grows to
    // 656x656. The last picture already has the limiting height and keeps its size.
    const struct {
        engine::Vector2f picture, canvas, shown;
    } cases[] = {
        {{2000, 1000}, {1000, 800}, {820, 410}},     {{100, 100}, {1000, 800}, {656, 656}},
        {{256, 128}, {720, 1280}, {590.4f, 295.2f}}, {{500, 2000}, {720, 1280}, {262.4f, 1049.6f}},
        {{820, 656}, {1000, 800}, {820, 656}},
    };
    for (const auto& c : cases) {
        engine::Vector2f s = ImageViewerPopup::TamanhoAjustado(c.picture, c.canvas);
        EXPECT_NEAR(s.x, c.shown.x, 0.01f) << c.picture.x << "x" << c.picture.y;
        EXPECT_NEAR(s.y, c.shown.y, 0.01f) << c.picture.x << "x" << c.picture.y;
    }
}

class ViewerTest : public ::testing::Test {
public:
    // The viewer is added to a canvas in the harness's world, and the fixture keeps only a plain
    // pointer to it.
    ViewerTest() {
        engine::Canvas* canvas = engine::UiBuilder::AddCanvas(harness.World(), "Canvas");
        viewer = agente::ImageViewerBuilder::Add(&canvas->GetGameObject());
    }
    static std::vector<ImageViewerPopup::Sprite> Pictures(int n) {
        std::vector<ImageViewerPopup::Sprite> out;
        // Name and width differ from picture to picture, so showing the wrong one can be noticed.
        for (int i = 0; i < n; ++i)
            out.push_back(engine::Picture::Solid(std::string("p").append(std::to_string(i)), 10 + i,
                                                 10, 1, 2, 3));
        return out;
    }
    // Tells whether the button is switched on as an object, which is separate from interactable:
    // while loading the arrows are hidden, but at the ends of the list they are only disabled and
    // lose their text.
    bool Shown(const engine::Handle<engine::Button>& b) { return b->GetGameObject().ActiveSelf(); }

    testsupport::GameHarness harness;
    ImageViewerPopup* viewer = nullptr;
};

TEST_F(ViewerTest, TheIndexIsClampedAndTheArrowsStopAtTheEnds) {
    EXPECT_FALSE(viewer->Aberto());
    auto three = Pictures(3);
    // Pairs of the index asked for and the one expected among three pictures: 9 falls back to the
    // last, 2, and -2 rises to 0.
    const std::pair<int, int> opened[] = {{9, 2}, {-2, 0}, {1, 1}};
    for (auto [asked, shown] : opened) {
        viewer->Abrir(three, asked);
        EXPECT_TRUE(viewer->Aberto());
        EXPECT_EQ(viewer->indiceAtual, shown) << asked;
        EXPECT_EQ(viewer->imgVisualizacao->picture, three[size_t(shown)]);
    }
    viewer->Abrir(three, 0);
    EXPECT_FALSE(viewer->btnPrev->interactable);
    EXPECT_EQ(viewer->txtPrev->GetText(), "");
    EXPECT_TRUE(viewer->btnNext->interactable);
    EXPECT_EQ(viewer->txtNext->GetText(), ">");
    // Called directly because the disabled button would not pass a click on; the method has to
    // stop at the first picture by itself.
    viewer->Anterior();
    EXPECT_EQ(viewer->indiceAtual, 0);
    ASSERT_TRUE(viewer->btnNext->Click());
    ASSERT_TRUE(viewer->btnNext->Click());
    EXPECT_EQ(viewer->indiceAtual, 2);
    EXPECT_FALSE(viewer->btnNext->interactable);
    EXPECT_EQ(viewer->txtPrev->GetText(), "<");
    viewer->Seguinte();
    EXPECT_EQ(viewer->indiceAtual, 2);
    ASSERT_TRUE(viewer->btnFechar->Click());
    EXPECT_FALSE(viewer->Aberto());
}

TEST_F(ViewerTest, LoadingStateThenAnEmptyListChangesNothing) {
    viewer->AbrirLoading();
    EXPECT_TRUE(viewer->Aberto());
    EXPECT_TRUE(viewer->txtLoading->GetGameObject().ActiveSelf());
    EXPECT_EQ(viewer->txtLoading->GetText(), "A carregar...");
    EXPECT_FALSE(viewer->imgVisualizacao->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Shown(viewer->btnPrev));
    EXPECT_FALSE(Shown(viewer->btnNext));
    // An empty list is ignored, so the loading text stays until a list with pictures arrives.
    viewer->Abrir({}, 0);
    EXPECT_TRUE(viewer->txtLoading->GetGameObject().ActiveSelf());
    viewer->Abrir(Pictures(1), 0);
    EXPECT_FALSE(viewer->txtLoading->GetGameObject().ActiveSelf());
    EXPECT_TRUE(viewer->imgVisualizacao->GetGameObject().ActiveSelf());
    // A single picture is both the first and the last, so neither arrow can be used.
    EXPECT_FALSE(viewer->btnPrev->interactable);
    EXPECT_FALSE(viewer->btnNext->interactable);
}

class ZoomTest : public ::testing::Test {
public:
    ZoomTest() {
        // The remembered zoom is shared between panels, so it is reset before each test and again
        // afterwards; otherwise a new panel could start with the zoom of an earlier one.
        PinchZoomUI::Global(harness.Services()).zoomGlobalMemorizado = 1;
        PinchZoomUI::Global(harness.Services()).zoomGlobalInicializado = false;
        engine::Canvas* canvas = engine::UiBuilder::AddCanvas(harness.World(), "Canvas");
        panel = engine::UiBuilder::AddRect(&canvas->GetGameObject(), "Painel");
        // The pan limits worked out in the tests depend on this size.
        panel->SetSize({400, 200});
    }
    ~ZoomTest() override {
        PinchZoomUI::Global(harness.Services()).zoomGlobalMemorizado = 1;
        PinchZoomUI::Global(harness.Services()).zoomGlobalInicializado = false;
    }
    PinchZoomUI* AddZoom() {
        auto* z = panel->GetGameObject().AddComponent<PinchZoomUI>();
        // The component picks up the remembered zoom during its first frame, so it is ready only
        // after this step.
        harness.Step();
        return z;
    }
    engine::Input& Input() { return harness.World().Services().input; }
    // Replaces the whole set of touches and runs one frame, so each call is one frame of a
    // gesture.
    void Touches(std::vector<engine::Touch> t) {
        Input().SetTouches(std::move(t));
        harness.Step();
    }

    testsupport::GameHarness harness;
    engine::RectTransform* panel = nullptr;
};

TEST_F(ZoomTest, PinchAndWheelZoomWithinTheLimits) {
    PinchZoomUI* z = AddZoom();
    EXPECT_FLOAT_EQ(z->zoomAtual, 1);
    using P = engine::Touch::Phase;
    // Two fingers 100 px further apart than a frame ago.
    Touches({{1, P::Moved, {100, 300}, {-50, 0}}, {2, P::Moved, {300, 300}, {50, 0}}});
    // The fingers are 200 px apart and were 100 px apart before their movements, so the gap grew
    // by 100 px and the zoom by 0.5, or 0.005 per pixel.
    EXPECT_FLOAT_EQ(z->zoomAtual, 1.5f);
    EXPECT_FLOAT_EQ(panel->GetTransform().localScale.x, 1.5f);
    Touches({{1, P::Moved, {0, 300}, {-200, 0}}, {2, P::Moved, {600, 300}, {200, 0}}});
    // The gap grows from 200 to 600 px, which would add 2 and give 3.5; the upper limit holds it
    // at 2.
    EXPECT_FLOAT_EQ(z->zoomAtual, 2);
    // The fingers are lifted first, so that only the wheel acts in the next frame.
    Touches({});
    Input().AddMouseScroll(0, -3);
    harness.Step();
    // Each wheel unit is worth 0.1, so -3 takes 2 down to 1.7. The -30 that follows would go below
    // zero and stops at the lower limit, 1.
    EXPECT_NEAR(z->zoomAtual, 1.7f, 1e-5);
    Input().AddMouseScroll(0, -30);
    harness.Step();
    EXPECT_FLOAT_EQ(z->zoomAtual, 1);
}

TEST_F(ZoomTest, PanIsClampedAndOnlyMovesAnEnlargedPanel) {
    PinchZoomUI* z = AddZoom();
    using P = engine::Touch::Phase;
    Touches({{1, P::Moved, {10, 10}, {80, 0}}});
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 0);  // zoom 1: the panel stays

    z->AplicarZoom(1.5f, true);
    // Touch movement is in window pixels, which run downwards, so a vertical change of -20 moves
    // the panel up by 20. Both values are inside the limits of 100 and 50.
    Touches({{1, P::Moved, {10, 10}, {80, -20}}});
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 80);
    EXPECT_FLOAT_EQ(panel->anchoredPosition.y, 20);
    // AplicarPan adds to the present position (80, 20) and does not flip the vertical sign, so
    // -500 ends at the lower limit.
    z->AplicarPan(500, -500);  // limits: 400 × 0.5 × 0.5 = 100 and 200 × 0.5 × 0.5 = 50
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 100);
    EXPECT_FLOAT_EQ(panel->anchoredPosition.y, -50);
    z->AplicarZoom(1.0f, true);  // back at the smallest: recentred
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(panel->anchoredPosition.y, 0);
}

// On a desktop the mouse drags an enlarged picture as a finger does; a click without movement,
// or a drag at the smallest zoom, leaves it in place.
TEST_F(ZoomTest, AMouseDragPansAnEnlargedPanel) {
    PinchZoomUI* z = AddZoom();
    // Pressing and moving take separate frames, because a drag is measured from the mouse position
    // of the frame before. The release gets its own frame too, so that the next drag starts
    // afresh.
    auto drag = [&](engine::Vector2f from, engine::Vector2f to) {
        Input().SetMousePosition(from);
        Input().SetMouseButton(0, true);
        harness.Step();
        Input().SetMousePosition(to);
        harness.Step();
        Input().SetMouseButton(0, false);
        harness.Step();
    };
    drag({100, 100}, {160, 120});
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 0) << "zoom 1: the panel stays";
    z->AplicarZoom(1.5f, true);
    drag({100, 100}, {160, 120});
    // The mouse moved by (60, 20), within the limits of 100 and 50 that apply at zoom 1.5.
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 60);
    EXPECT_FLOAT_EQ(panel->anchoredPosition.y, -20);  // window pixels run downwards
    Input().SetMousePosition({300, 300});             // moved without the button
    harness.Step();
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 60);
}

TEST_F(ZoomTest, TheZoomIsRememberedAcrossPanelsAndOptionallyInTheStore) {
    PinchZoomUI* first = AddZoom();
    first->AplicarZoom(1.8f, true);
    engine::RectTransform* other = engine::UiBuilder::AddRect(&panel->GetGameObject(), "Outro");
    // The second panel never had a zoom applied; it takes the 1.8 from the shared memory in its
    // first frame.
    auto* second = other->GetGameObject().AddComponent<PinchZoomUI>();
    harness.Step();
    EXPECT_FLOAT_EQ(second->zoomAtual, 1.8f);
    // Writing to the store is off unless a panel asks for it.
    EXPECT_FALSE(harness.World().Services().preferences.HasKey("global_ui_zoom"));

    first->guardarTambemNasPreferencias = true;
    // Turning the flag on is followed by another zoom, since applying one is what writes the
    // value.
    first->AplicarZoom(1.25f, true);
    EXPECT_FLOAT_EQ(harness.World().Services().preferences.GetFloat("global_ui_zoom"), 1.25f);
    // A new run: the memory is empty, the store gives the zoom back.
    PinchZoomUI::Global(harness.Services()).zoomGlobalInicializado = false;
    PinchZoomUI::Global(harness.Services()).zoomGlobalMemorizado = 1;
    engine::RectTransform* third = engine::UiBuilder::AddRect(&panel->GetGameObject(), "Terceiro");
    auto* z3 = third->GetGameObject().AddComponent<PinchZoomUI>();
    // Set before the first frame, because that is when the component decides where its starting
    // zoom comes from.
    z3->guardarTambemNasPreferencias = true;
    harness.Step();
    EXPECT_FLOAT_EQ(z3->zoomAtual, 1.25f);
    // A reset also puts the shared memory back to 1, not just this panel.
    first->ResetZoom();
    EXPECT_FLOAT_EQ(PinchZoomUI::Global(harness.Services()).zoomGlobalMemorizado, 1);
}

}  // namespace
