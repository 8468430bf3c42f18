// The window takes the shape the scene asks for on a phone: portrait 720 × 1280 in menus,
// landscape 1280 × 720 in "SampleScene", with the whole picture on screen in either shape. A
// desktop window keeps the shape it has: the first scene's, then the player's.
#include <SDL.h>

#include "engine/core/Platform.h"
#include "engine/ui/UiBuilder.h"
#include "game/menu/MobileSceneOrientation.h"
#include "game/menu/PerformanceLimiter.h"
#include "game/menu/SampleSceneLandscapeForce.h"
#include "tests/engine/render/RenderFixture.h"

namespace agente::test {
namespace {

using namespace engine;

// The two colours swap green and blue, 51 against 153 on the 0-255 scale, so a shot of the wrong
// scene fails the corner check.
constexpr Color kMenu{0.1f, 0.2f, 0.6f, 1};
constexpr Color kGameplay{0.1f, 0.6f, 0.2f, 1};

class WindowShape : public RenderFixture {
protected:
    void RegisterScenes() {
        auto fullScreen = [](engine::World& w, Color color) {
            Canvas* canvas = UiBuilder::AddCanvas(w, "Canvas");
            UiBuilder::AddPanel(&canvas->GetGameObject(), "Fundo", color);
        };
        World().RegisterScene("LoginScene", [=](engine::World& w) { fullScreen(w, kMenu); });
        World().RegisterScene("SampleScene", [=](engine::World& w) {
            fullScreen(w, kGameplay);
            w.CreateObject("Orientacao")->AddComponent<SampleSceneLandscapeForce>();
        });
        GameObject* display = World().CreateObject("Display");
        display->AddComponent<MobileSceneOrientation>();
        display->AddComponent<PerformanceLimiter>();
    }
};

TEST_F(WindowShape, MenusArePortraitAndGameplayIsLandscape) {
    RegisterScenes();

    struct Step {
        const char* scene;
        int width, height;
        Color color;
        int fps;
    };
    const Step steps[] = {{"LoginScene", 720, 1280, kMenu, 30},
                          {"SampleScene", 1280, 720, kGameplay, 60},
                          {"LoginScene", 720, 1280, kMenu, 30}};
    World().LoadSceneNow("LoginScene");
    Frames(1);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scene);
        if (World().CurrentSceneName() != s.scene) {
            ASSERT_TRUE(World().LoadScene(s.scene));
        }
        Frames(4);
        EXPECT_EQ(Window().Width(), s.width);
        EXPECT_EQ(Window().Height(), s.height);
        EXPECT_EQ(Platform::ScreenWidth(), s.width);
        EXPECT_EQ(Platform::TargetFrameRate(), s.fps);
        auto shot = Shot(std::string("shape-") + s.scene);
        ASSERT_EQ(shot->width, s.width);
        ASSERT_EQ(shot->height, s.height);
        // Every corner shows the scene's colour: nothing of the window lies off screen.
        auto expected = [&](Rgb c) {
            return std::abs(c.r - int(s.color.r * 255)) < 4 &&
                   std::abs(c.g - int(s.color.g * 255)) < 4 &&
                   std::abs(c.b - int(s.color.b * 255)) < 4;
        };
        for (auto [x, y] :
             {std::pair{2, 2}, {s.width - 3, 2}, {2, s.height - 3}, {s.width - 3, s.height - 3}})
            EXPECT_TRUE(expected(At(*shot, x, y))) << "corner " << x << "," << y;
    }
}

// A desktop window that keeps its shape: the mission opens in the portrait window the menus
// had (the frame rate still follows the scene), and once the player widens the window the menus
// stay wide too.
class DesktopWindowShape : public WindowShape {
protected:
    void AdjustWindow(engine::WindowOptions& options) override { options.turnWithScene = false; }
};

TEST_F(DesktopWindowShape, ADesktopWindowKeepsTheShapeThePlayerGaveIt) {
    engine::WindowService* window = &Window();
    RegisterScenes();
    World().LoadSceneNow("LoginScene");
    Frames(2);
    EXPECT_EQ(window->Width(), 720);
    EXPECT_EQ(window->Height(), 1280);

    ASSERT_TRUE(World().LoadScene("SampleScene"));
    Frames(4);
    EXPECT_EQ(window->Width(), 720) << "the mission keeps the menus' window";
    EXPECT_EQ(window->Height(), 1280);
    EXPECT_EQ(Platform::TargetFrameRate(), 60);

    // The player drags the window wide, as a window manager resizes it.
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdl, nullptr);
    SDL_SetWindowSize(sdl, 1280, 720);
    Frames(4);
    ASSERT_TRUE(World().LoadScene("LoginScene"));
    Frames(4);
    EXPECT_EQ(window->Width(), 1280) << "the menus keep the player's wide window";
    EXPECT_EQ(window->Height(), 720);
    EXPECT_EQ(Platform::ScreenWidth(), 1280);
    EXPECT_EQ(Platform::TargetFrameRate(), 30);
}

}  // namespace
}  // namespace agente::test
