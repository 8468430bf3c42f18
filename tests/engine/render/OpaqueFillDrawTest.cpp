// Opaque fills drawn unblended look exactly as when every fill is blended: the same screen drawn
// both ways, over a picture of many colours, matches pixel for pixel (rounded corners, soft edges
// at fractional places, the screen's edge, a scroll view's cut), no pixel is filled twice; and the
// pixels the window reports as covered are the insides of the large opaque fills only, never their
// rounded corners.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/ServiceSet.h"
#include "engine/core/Platform.h"
#include "engine/image/ImageDecoder.h"
#include "engine/input/InputService.h"
#include "engine/render/WindowService.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuilder.h"
#include "tests/engine/render/VirtualDisplay.h"

namespace agente::test {
namespace {

using namespace engine;

// Where a fill lies (pixels, y down: the 720 × 1280 window is the canvas's reference) and whether
// it is one the window draws unblended.
struct Caso {
    const char* name;
    Vector2f topLeft, size;
    Color color;
    bool solid;
    bool rounded;
};

const Caso kCasos[] = {
    {"Inteiro", {40, 40}, {400, 300}, {0.08f, 0.11f, 0.24f, 1}, true, true},
    {"Fraccionario", {60.37f, 400.6f}, {333.3f, 211.45f}, {0.2f, 0.6f, 0.3f, 1}, true, true},
    {"NaMargem", {0, 660}, {300, 200}, {0.7f, 0.2f, 0.2f, 1}, true, true},
    // The whole width: drawn with square corners.
    {"Faixa", {0, 900}, {720, 110}, {0.3f, 0.3f, 0.8f, 1}, true, false},
    // Too small to be worth the change of state.
    {"Pequeno", {600, 40}, {80, 80}, {0.9f, 0.8f, 0.1f, 1}, false, true},
    {"Translucido", {470, 420}, {220, 200}, {1, 1, 1, 0.5f}, false, true},
};

void Put(Component* widget, Vector2f topLeft, Vector2f size) {
    RectTransform::Of(widget->GetGameObject())
        ->Place({0, 1}, {topLeft.x, -topLeft.y}, size, {0, 1});
}

// A screen of those fills over a picture of many colours, a plain image (a control's rounding),
// fills stacked on one another and a fill cut by a scroll view.
void Build(World& world) {
    Canvas* canvas = UiBuilder::AddCanvas(world, "Canvas");
    GameObject* root = &canvas->GetGameObject();
    std::vector<uint8_t> rgba;
    uint32_t seed = 12345;
    for (int i = 0; i < 48 * 80; ++i) {
        seed = seed * 1664525u + 1013904223u;
        rgba.insert(rgba.end(),
                    {uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), 255});
    }
    Image* fundo = UiBuilder::AddImage(root, "Fundo", Picture::FromRgba("manchas", 48, 80, rgba));
    RectTransform::Of(fundo->GetGameObject())->Stretch();
    for (const Caso& c : kCasos) Put(UiBuilder::AddPanel(root, c.name, c.color), c.topLeft, c.size);

    Image* botao = UiBuilder::AddImage(root, "Botao");
    botao->color = {1.0f, 0.83f, 0.0f, 1};
    Put(botao, {400.5f, 700.25f}, {280, 150});
    // A translucent fill over an opaque one, and an opaque one over both, inside "Inteiro".
    Put(UiBuilder::AddPanel(root, "Veu", {1, 1, 1, 0.4f}), {100, 100}, {250, 150});
    Put(UiBuilder::AddPanel(root, "PorCima", {0.5f, 0.1f, 0.5f, 1}), {150, 150}, {200, 150});

    ScrollView* lista = UiBuilder::AddScrollView(root, "Lista");
    Put(lista, {380, 1050}, {300, 180.5f});
    Panel* linha =
        UiBuilder::AddPanel(&lista->content->GetGameObject(), "Linha", {0.1f, 0.5f, 0.6f, 1});
    linha->GetGameObject().AddComponent<LayoutElement>()->preferredHeight = 400;
    RectTransform::Of(linha->GetGameObject())->SetHeight(400);
}

struct Drawn {
    std::shared_ptr<const Picture> shot;
    std::vector<PixelRect> covered;
    WindowService::UiFrameStats stats;
};

class OpaqueFillDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto s = VirtualDisplay::Ensure(); !s) GTEST_SKIP() << s.message;
    }

    // The screen in a window of its own, with or without the unblended fills.
    static Drawn Draw(bool solidFills, const std::string& name) {
        Platform::ResetDisplayState();
        Drawn drawn;
        auto services = std::make_unique<ServiceSet>();
        auto world = std::make_unique<World>();
        world->SetServices(&services->Services());
        WindowOptions options;
        options.vsync = false;
        options.audio = false;
        options.solidFills = solidFills;
        auto created = WindowService::Create(options, services->GetInput());
        EXPECT_TRUE(created.ok()) << created.message;
        if (!created) return drawn;
        std::unique_ptr<WindowService> window = std::move(*created);
        auto input = std::make_unique<InputService>(services->GetInput());
        world->AddService(window.get());
        world->AddService(input.get());
        Build(*world);
        for (int i = 0; i < 2; ++i) world->Step(1.0 / 30);
        drawn.covered = window->CoveredByUi();
        drawn.stats = window->LastUiFrame();
        std::string dir = ::testing::TempDir();
        if (const char* keep = std::getenv("AGENTE_SHOTS_DIR"); keep && *keep) {
            dir = keep;
            std::filesystem::create_directories(dir);
        }
        std::string path = (std::filesystem::path(dir) / (name + ".png")).string();
        Status written = window->Screenshot(path);
        EXPECT_TRUE(written.ok) << written.message;
        auto decoded = ImageDecoder::DecodeFile(path);
        EXPECT_TRUE(decoded.ok()) << decoded.message;
        if (decoded) drawn.shot = *decoded;
        world->RemoveService(window.get());
        world->RemoveService(input.get());
        world.reset();
        window.reset();
        input.reset();
        services.reset();
        Platform::ResetDisplayState();
        return drawn;
    }

    static bool Inside(const PixelRect& r, float x0, float y0, float x1, float y1) {
        return float(r.x0) >= x0 && float(r.y0) >= y0 && float(r.x1) <= x1 && float(r.y1) <= y1;
    }
    static bool Overlaps(const PixelRect& r, float x0, float y0, float x1, float y1) {
        return float(r.x0)<x1&& float(r.x1)> x0 && float(r.y0)<y1&& float(r.y1)> y0;
    }
    static bool Holds(const std::vector<PixelRect>& rects, int x, int y) {
        for (const PixelRect& r : rects)
            if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
        return false;
    }
};

TEST_F(OpaqueFillDraw, UnblendedFillsMatchTheBlendedPicturePixelForPixel) {
    Drawn blended = Draw(false, "fills_blended");
    Drawn solid = Draw(true, "fills_solid");
    ASSERT_TRUE(blended.shot && solid.shot);
    ASSERT_EQ(solid.shot->width, 720);
    ASSERT_EQ(solid.shot->height, 1280);
    EXPECT_TRUE(blended.covered.empty()) << "every fill blended: nothing reported covered";
    ASSERT_FALSE(solid.covered.empty()) << "no fill was drawn unblended";

    int differ = 0, firstX = -1, firstY = -1;
    for (size_t i = 0; i < solid.shot->rgba.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            if (solid.shot->rgba[i + k] != blended.shot->rgba[i + k]) {
                if (differ++ == 0) {
                    firstX = int(i / 4) % 720;
                    firstY = int(i / 4) / 720;
                }
                break;
            }
    EXPECT_EQ(differ, 0) << "first at " << firstX << "," << firstY;

    // One fill per pixel: what the solid pass draws is what is covered, and the blended pieces
    // left round it add up with it to the fills blended whole.
    long covered = 0;
    for (const PixelRect& r : solid.covered) covered += r.Area();
    EXPECT_EQ(blended.stats.solidPixels, 0);
    EXPECT_NEAR(solid.stats.solidPixels, double(covered), 1);
    EXPECT_NEAR(solid.stats.solidPixels + solid.stats.blendedPixels, blended.stats.blendedPixels,
                blended.stats.blendedPixels * 1e-4);
}

TEST_F(OpaqueFillDraw, OnlyTheInsidesOfLargeOpaqueFillsAreCovered) {
    Drawn solid = Draw(true, "fills_covered");
    ASSERT_TRUE(solid.shot);
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.name);
        const float x0 = c.topLeft.x, y0 = c.topLeft.y;
        const float x1 = x0 + c.size.x, y1 = y0 + c.size.y;
        long area = 0;
        for (const PixelRect& r : solid.covered) {
            if (!Overlaps(r, x0, y0, x1, y1)) continue;
            EXPECT_TRUE(Inside(r, x0, y0, x1, y1))
                << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1 << " leaves the fill";
            area += r.Area();
        }
        if (!c.solid) {
            EXPECT_EQ(area, 0);
            continue;
        }
        EXPECT_GT(double(area), 0.9 * c.size.x * c.size.y);
        if (!c.rounded) continue;
        // The corner pixels lie outside the rounding: what is under them shows.
        const int cx[2] = {int(x0), int(x1) - 1}, cy[2] = {int(y0), int(y1) - 1};
        for (int x : cx)
            for (int y : cy) EXPECT_FALSE(Holds(solid.covered, x, y)) << "corner " << x << "," << y;
    }
}

}  // namespace
}  // namespace agente::test
