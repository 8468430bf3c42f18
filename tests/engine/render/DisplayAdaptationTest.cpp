// The display components on a headless world: orientation per scene (one frame late, landscape
// held in gameplay), the frame-rate cap per scene, shared instances that a later copy cannot
// replace, and phone-only objects hidden on desktops.
#include <gtest/gtest.h>

#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Settings.h"
#include "engine/scene/World.h"
#include "game/menu/MobileOnlyUI.h"
#include "game/menu/MobileSceneOrientation.h"
#include "game/menu/PerformanceLimiter.h"
#include "game/menu/SampleSceneLandscapeForce.h"

namespace agente::test {
namespace {

using engine::Platform;
using engine::ScreenOrientation;

const engine::AllowedOrientations kPortraitOnly{true, false, false, false};
const engine::AllowedOrientations kLandscapesOnly{false, false, true, true};

class DisplayAdaptation : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::ResetDisplayState();
        world.SetServices(&services.Services());
        world.RegisterScene("BootScene", [](engine::World& w) {
            engine::GameObject* kept = w.CreateObject("Display");
            kept->AddComponent<MobileSceneOrientation>();
            kept->AddComponent<PerformanceLimiter>();
        });
        world.RegisterScene("LoginScene", [](engine::World&) {});
        world.RegisterScene("SampleScene", [](engine::World& w) {
            w.CreateObject("Orientacao")->AddComponent<SampleSceneLandscapeForce>();
        });
    }
    void TearDown() override { Platform::ResetDisplayState(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0 / 30);
    }
    // Loads a scene through the frame loop (applied at the end of the frame).
    void Load(const char* name) {
        ASSERT_TRUE(world.LoadScene(name));
        Frames(1);
        ASSERT_EQ(world.CurrentSceneName(), name);
    }

    engine::ServiceSet services;
    engine::World world;
};

TEST_F(DisplayAdaptation, GameplayTurnsLandscapeLeftAndOtherScenesPortrait) {
    world.LoadSceneNow("BootScene");
    Frames(2);
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Platform::Allowed(), kPortraitOnly);

    Load("SampleScene");
    Frames(3);
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Platform::Allowed(), kLandscapesOnly);
    EXPECT_TRUE(Platform::WantsLandscape());

    Load("LoginScene");
    // The scene's own force gives portrait back at once; the shared instance confirms it one
    // frame later.
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::Portrait);
    Frames(2);
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Platform::Allowed(), kPortraitOnly);
}

TEST_F(DisplayAdaptation, OrientationFollowsTheSceneOneFrameLateAndAgainOnRegainedFocus) {
    world.LoadSceneNow("BootScene");
    // Without the gameplay scene's own component only the shared instance acts.
    world.RegisterScene("SampleScene", [](engine::World&) {});
    Frames(2);
    Load("SampleScene");
    // The load's frame ran the routine's first wait; next it allows the landscapes and rotates
    // automatically, one frame later it settles on landscape left.
    Frames(1);
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::AutoRotation);
    EXPECT_EQ(Platform::Allowed(), kLandscapesOnly);
    Frames(1);
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::LandscapeLeft);

    // The device turned portrait while the app was away: regaining focus turns it back.
    Platform::SetOrientation(ScreenOrientation::Portrait);
    world.PostAppEvent(engine::AppEvent::FocusLost);
    Frames(1);
    world.PostAppEvent(engine::AppEvent::FocusGained);
    Frames(3);
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(DisplayAdaptation, TheGameplaySceneHoldsLandscapeForTwelveFramesThenGivesPortraitBack) {
    world.LoadSceneNow("LoginScene");
    Load("SampleScene");
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Platform::Allowed(), kLandscapesOnly);
    // Something else turning the screen is overruled for twelve frames: the first frame's run
    // (Start) begins a fresh series of twelve.
    int overruled = 0;
    for (int frame = 1; frame < 20; ++frame) {
        Platform::SetOrientation(ScreenOrientation::Portrait);
        Frames(1);
        overruled += Platform::Orientation() == ScreenOrientation::LandscapeLeft;
    }
    EXPECT_EQ(overruled, SampleSceneLandscapeForce::kQuadrosForcados);
    Load("LoginScene");
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Platform::Allowed(), kPortraitOnly);
}

TEST_F(DisplayAdaptation, TheFrameRateCapIsThirtyInMenusAndSixtyInGameplay) {
    engine::LogCapture log;
    Platform::SetVSync(true);
    world.LoadSceneNow("BootScene");
    EXPECT_FALSE(Platform::VSync());
    EXPECT_EQ(Platform::TargetFrameRate(), 30);
    Load("SampleScene");
    EXPECT_EQ(Platform::TargetFrameRate(), 60);
    Load("LoginScene");
    EXPECT_EQ(Platform::TargetFrameRate(), 30);
    std::vector<std::string> lines;
    for (const auto& l : log.Lines())
        if (l.text.starts_with("[PerformanceLimiter]")) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"[PerformanceLimiter] Menus/UI -> 30 FPS",
                                               "[PerformanceLimiter] Gameplay -> 60 FPS",
                                               "[PerformanceLimiter] Menus/UI -> 30 FPS"}));
}

TEST_F(DisplayAdaptation, ASecondSharedInstanceRemovesItsObjectAndChangesNothing) {
    world.LoadSceneNow("BootScene");
    PerformanceLimiter* first = PerformanceLimiter::Instance(world);
    MobileSceneOrientation* firstOrientation = MobileSceneOrientation::Instance(world);
    ASSERT_NE(first, nullptr);
    world.RegisterScene("MainMenuScene", [](engine::World& w) {
        engine::GameObject* copy = w.CreateObject("OutroLimitador");
        auto* limiter = copy->AddComponent<PerformanceLimiter>();
        EXPECT_FALSE(limiter->IsAlive());  // gone as soon as it was created
        w.CreateObject("OutraOrientacao")->AddComponent<MobileSceneOrientation>();
    });
    Load("MainMenuScene");
    EXPECT_EQ(PerformanceLimiter::Instance(world), first);
    EXPECT_EQ(MobileSceneOrientation::Instance(world), firstOrientation);
    EXPECT_EQ(world.Find("OutroLimitador"), nullptr);
    EXPECT_EQ(world.Find("OutraOrientacao"), nullptr);
    EXPECT_NE(world.Find("Display"), nullptr);  // kept across the load
    EXPECT_EQ(Platform::TargetFrameRate(), 30);
    Load("SampleScene");
    EXPECT_EQ(Platform::TargetFrameRate(), 60);
}

TEST_F(DisplayAdaptation, ADisabledSharedOrientationStopsFollowingScenes) {
    world.LoadSceneNow("BootScene");
    world.RegisterScene("SampleScene", [](engine::World&) {});
    Frames(2);
    MobileSceneOrientation::Instance(world)->SetEnabled(false);
    Load("SampleScene");
    Frames(3);
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::Portrait);
    MobileSceneOrientation::Instance(world)->SetEnabled(true);
    Load("LoginScene");
    Load("SampleScene");
    Frames(3);
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::Portrait);
}

TEST_F(DisplayAdaptation, PhoneOnlyObjectsAreHiddenOnDesktopsAndShownOnPhones) {
    struct Case {
        const char* platform;
        bool esconderEmLinux, esconderNoEditor;
        bool shown;
    };
    const Case cases[] = {
        {"desktop", true, false, false},  // this build is a Linux desktop
        {"desktop", false, false, true}, {"phone", true, false, true},
        {"editor", true, false, true},   {"editor", true, true, false},
    };
    world.LoadSceneNow("LoginScene");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + (c.esconderEmLinux ? " hide-on-linux" : "") +
                     (c.esconderNoEditor ? " hide-in-editor" : ""));
        ASSERT_TRUE(services.GetSettings().Set("platform", c.platform).ok);
        engine::GameObject* joystick = world.CreateObject("JoystickEsquerdo");
        auto* only = joystick->AddComponent<MobileOnlyUI>();
        only->esconderEmLinux = c.esconderEmLinux;
        only->esconderNoEditor = c.esconderNoEditor;
        only->AplicarVisibilidade();
        Frames(1);
        EXPECT_EQ(joystick->ActiveSelf(), c.shown);
        world.Destroy(joystick);
    }
}

}  // namespace
}  // namespace agente::test
