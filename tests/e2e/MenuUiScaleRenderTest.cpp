// The interface scale drawn in a real window: the main menu under a root scale of 1.1 shows its
// buttons 10% larger than at 1.0. Runs on the display given, or on an Xvfb of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Platform.h"
#include "engine/core/Settings.h"
#include "engine/image/ImageDecoder.h"
#include "engine/render/WindowService.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/SampleSceneUiScaleOverride.h"
#include "game/scenes/SceneBuilders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestDisplay.h"

using namespace agente;

namespace {

// Columns of the row where the yellow of the "Jogar" button lies, at the row through its middle.
int YellowWidth(const engine::Picture& p, int row) {
    int first = -1, last = -1;
    for (int x = 0; x < p.width; ++x) {
        const uint8_t* px = &p.rgba[(size_t(row) * size_t(p.width) + size_t(x)) * 4];
        bool yellow = px[0] > 200 && px[1] > 170 && px[2] < 80;
        if (yellow) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST(MenuUiScaleRenderTest, AScaleOf1_1DrawsTheMenuTenPercentLarger) {
    std::string why;
    if (!testsupport::EnsureDisplay(why)) GTEST_SKIP() << why;
    testsupport::GameHarness harness;
    engine::Platform::ResetDisplayState();
    engine::WindowOptions options;
    options.vsync = false;
    options.audio = false;
    auto window = engine::WindowService::Create(options, harness.Input());
    ASSERT_TRUE(window.ok()) << window.message;
    engine::World& world = harness.World();
    world.AddService(window->get());
    world.RegisterScene("MainMenuScene", BuildMainMenuScene);
    world.LoadSceneNow("MainMenuScene");

    engine::GameObject* column = world.Find("Canvas/Retrato/Coluna");
    ASSERT_NE(column, nullptr);
    auto* scale = world.CreateObject("Escala")->AddComponent<SampleSceneUiScaleOverride>();
    scale->uiRoot = engine::RectTransform::Of(*column);

    auto widthAt = [&](float s, const char* name) {
        scale->desktopScale = s;
        scale->Aplicar();
        harness.RunFrames(3);
        std::string file = (std::filesystem::path(harness.Data().Path()) / name).string();
        EXPECT_TRUE((*window)->Screenshot(file).ok);
        if (const char* keep = std::getenv("AGENTE_SHOTS_DIR"); keep && *keep)
            std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        auto shot = engine::ImageDecoder::DecodeFile(file);
        EXPECT_TRUE(shot.ok()) << shot.message;
        if (!shot.ok()) return 0;
        // The button's middle row: its rectangle in canvas units, y up, turned into pixels.
        auto* jogar =
            engine::RectTransform::Of(*world.Find("Canvas/Retrato/Coluna/Painel1/btnJogar"));
        engine::UiRect r = jogar->CanvasRect();
        float k = float((*shot)->height) / 1280.0f;
        int row = int(float((*shot)->height) - (r.y + r.height / 2) * k);
        return YellowWidth(**shot, row);
    };
    int plain = widthAt(1.0f, "menu-escala-1.0.png");
    int larger = widthAt(1.1f, "menu-escala-1.1.png");
    ASSERT_GT(plain, 100);
    EXPECT_NEAR(double(larger) / plain, 1.1, 0.02) << plain << " -> " << larger;
    world.RemoveService(window->get());
}

}  // namespace
