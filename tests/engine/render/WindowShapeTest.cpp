// The window takes the shape the scene asks for: portrait 720 × 1280 in menus, landscape
// 1280 × 720 in "SampleScene", with the whole picture on screen in either shape.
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

class WindowShape : public RenderFixture {};

TEST_F(WindowShape, MenusArePortraitAndGameplayIsLandscape) {
    auto fullScreen = [](engine::World& w, Color color) {
        Canvas* canvas = UiBuilder::AddCanvas(w, "Canvas");
        UiBuilder::AddPanel(&canvas->GetGameObject(), "Fundo", color);
    };
    // Both builders capture fullScreen by reference, so these scenes may be loaded only while this
    // test body is running.
    World().RegisterScene("LoginScene", [&](engine::World& w) { fullScreen(w, kMenu); });
    World().RegisterScene("SampleScene", [&](engine::World& w) {
        fullScreen(w, kGameplay);
        w.CreateObject("Orientacao")->AddComponent<SampleSceneLandscapeForce>();
    });
    // Created once, before the first load; neither scene builder makes it again.
    GameObject* display = World().CreateObject("Display");
    display->AddComponent<MobileSceneOrientation>();
    display->AddComponent<PerformanceLimiter>();

    struct Step {
        const char* scene;
        int width, height;
        Color color;
        int fps;
    };
    // The third step returns to the first scene, so portrait and 30 fps must come back after
    // landscape and 60.
    const Step steps[] = {{"LoginScene", 720, 1280, kMenu, 30},
                          {"SampleScene", 1280, 720, kGameplay, 60},
                          {"LoginScene", 720, 1280, kMenu, 30}};
    World().LoadSceneNow("LoginScene");
    Frames(1);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scene);
        // The first step finds LoginScene already loaded and skips the load; the other two change
        // scene here.
        if (World().CurrentSceneName() != s.scene) {
            ASSERT_TRUE(World().LoadScene(s.scene));
        }
        Frames(4);
        EXPECT_EQ(Window().Width(), s.width);
        EXPECT_EQ(Window().Height(), s.height);
        EXPECT_EQ(Platform::ScreenWidth(), s.width);
        EXPECT_EQ(Platform::TargetFrameRate(), s.fps);
        auto shot = Shot(std::string("shape-") + s.scene);
        // A wrong size ends the test here, because the corner positions below come from the
        // expected size and could fall outside a smaller picture.
        ASSERT_EQ(shot->width, s.width);
        ASSERT_EQ(shot->height, s.height);
        // Every corner shows the scene's colour: nothing of the window lies off screen.
        auto expected = [&](Rgb c) {
            // The product is truncated, so 0.1 gives 25 and red passes from 22 to 28.
            return std::abs(c.r - int(s.color.r * 255)) < 4 &&
                   std::abs(c.g - int(s.color.g * 255)) < 4 &&
                   std::abs(c.b - int(s.color.b * 255)) < 4;
        };
        // Each point lies two pixels in from its edges: in portrait x is 2 or 717 and y is 2 or
        // 1277.
        for (auto [x, y] :
             {std::pair{2, 2}, {s.width - 3, 2}, {2, s.height - 3}, {s.width - 3, s.height - 3}})
            EXPECT_TRUE(expected(At(*shot, x, y))) << "corner " << x << "," << y;
    }
}

}  // namespace
}  // namespace agente::test
