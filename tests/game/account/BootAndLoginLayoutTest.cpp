// The boot and login screens laid out for the 720×1280 portrait reference: every element the
// controllers use exists under its field's name, sits inside the screen, and the login form's
// widgets stack without overlapping.
#include <gtest/gtest.h>

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneBuilders.h"
#include "tests/support/GameHarness.h"

using testsupport::GameHarness;

namespace {

// Loads the real login and boot scenes, forces a layout pass and measures the resulting canvas
// rectangles by element name. This lookup also reaches inactive objects, and a missing one is
// reported and measured as an empty rectangle, so the test goes on to the other names. The y axis
// grows upwards from the bottom of the screen, which both the stacking check and the version
// label's check depend on.
engine::UiRect RectOf(engine::World& world, const char* name) {
    engine::GameObject* o = world.Find(name, true);
    EXPECT_NE(o, nullptr) << name;
    return o ? engine::RectTransform::Of(*o)->CanvasRect() : engine::UiRect{};
}

void ExpectOnScreen(const engine::UiRect& r, const char* name) {
    EXPECT_GE(r.x, 0) << name;
    EXPECT_GE(r.y, 0) << name;
    // Half a unit of slack keeps small fractional overshoot in the computed layout from failing
    // the check.
    EXPECT_LE(r.x + r.width, 720.5f) << name;
    EXPECT_LE(r.y + r.height, 1280.5f) << name;
    // An element with no size would pass the four edge checks, so its size is checked too.
    EXPECT_GT(r.width, 0) << name;
    EXPECT_GT(r.height, 0) << name;
}

TEST(BootAndLoginLayout, TheLoginFormStacksOnAPortraitScreen) {
    GameHarness harness;
    auto& world = harness.World();
    agente::RegisterGameScenes(world);
    world.LoadSceneNow("LoginScene");
    // The rectangles are read without running a frame, so the layout has to be computed here
    // first.
    engine::LayoutRebuilder::RebuildAll(world);
    // Listed from top to bottom: the loop needs this order, because each name is compared with the
    // one before it.
    const char* order[] = {"inputEmail",  "inputPassword",         "toggleRememberMe", "btnLogin",
                           "txtFeedback", "btnGoToForgotPassword", "btnGoToRegister",  "btnSair"};
    float above = 1280;
    for (const char* name : order) {
        engine::UiRect r = RectOf(world, name);
        ExpectOnScreen(r, name);
        // The top edge of this element may not rise above the bottom edge of the previous one. The
        // first is compared with the top of the screen, 1280.
        EXPECT_LE(r.y + r.height, above + 0.5f) << name << " overlaps the element above it";
        above = r.y;
    }
    EXPECT_GE(RectOf(world, "inputEmail").width, 500) << "fields take the column's width";
}

TEST(BootAndLoginLayout, TheBootScreenShowsItsVersionAndPopupOnScreen) {
    GameHarness harness;
    auto& world = harness.World();
    agente::RegisterGameScenes(world);
    world.LoadSceneNow(agente::kBootSceneName);
    // The popup is shown before the layout pass so that its message and button are measured as the
    // player would see them.
    world.Find("popupErro", true)->SetActive(true);
    engine::LayoutRebuilder::RebuildAll(world);
    for (const char* name : {"loader", "txtVersao", "txtMensagemErro", "btnEntendi"})
        ExpectOnScreen(RectOf(world, name), name);
    EXPECT_LT(RectOf(world, "txtVersao").y, 100) << "the version sits at the bottom";
}

}  // namespace
