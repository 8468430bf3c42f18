// The display and input adaptations: the three interface scalers by platform, the phone input
// fixes, and the password eye.
#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/core/Settings.h"
#include "engine/ui/UiBuilder.h"
#include "game/menu/IconesMenu.h"
#include "game/menu/MobileInputFieldFix.h"
#include "game/menu/MobileUiScalerOverride.h"
#include "game/menu/PasswordVisibilityToggle.h"
#include "game/menu/SampleSceneUiScaleOverride.h"
#include "game/menu/SampleSceneUiScalerFactor.h"
#include "tests/support/GameHarness.h"

using namespace agente;
using engine::UiBuilder;

namespace {

// Attaches each adaptation component to a widget built in code, then checks what it changed at
// once and what it changed after a frame. The platform comes from a setting, so a test sets it
// before adding the component, which reads it on creation. The screen size belongs to
// engine::Platform and outlives the harness, so it is reset both before and after each test. An
// empty scene is loaded first to give the canvases a place to live.
class DisplayAdaptationTest : public ::testing::Test {
public:
    DisplayAdaptationTest() {
        engine::Platform::ResetDisplayState();
        harness.World().RegisterScene("Ecra", [](engine::World&) {});
        harness.World().LoadSceneNow("Ecra");
    }
    ~DisplayAdaptationTest() override { engine::Platform::ResetDisplayState(); }
    void SetPlatform(const char* kind) {
        ASSERT_TRUE(harness.Services().settings.Set("platform", kind).ok);
    }
    // Each call adds another canvas, so every pass of a loop starts with a scaler that no earlier
    // component has touched.
    engine::Canvas* Canvas() { return UiBuilder::AddCanvas(harness.World(), "Canvas"); }

    testsupport::GameHarness harness;
};

TEST_F(DisplayAdaptationTest, ThePhoneScalerFollowsTheScreenOnlyOnPhonesAndInThePreview) {
    struct Case {
        const char* platform;
        bool aplicarNoEditor;
        bool applied;
    };
    // A phone is scaled whatever the flag says, the editor only when the flag is set, and a
    // desktop not even then.
    const Case cases[] = {{"phone", false, true},
                          {"editor", true, true},
                          {"editor", false, false},
                          {"desktop", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + (c.aplicarNoEditor ? " aplicar" : ""));
        SetPlatform(c.platform);
        engine::Canvas* canvas = Canvas();
        auto* scaler = canvas->GetGameObject().GetComponent<engine::CanvasScaler>();
        // Starts from the other mode, so that a change to screen scaling can only come from the
        // component.
        scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
        auto* o = canvas->GetGameObject().AddComponent<MobileUiScalerOverride>();
        // Already when created, with its own settings: nothing is drawn at the old ones.
        EXPECT_EQ(scaler->uiScaleMode == engine::CanvasScaler::ScaleMode::ScaleWithScreenSize,
                  std::string(c.platform) != "desktop");
        // Set after creation, when the component has already acted on its default. In the third
        // case the scaler therefore begins with screen scaling and must have lost it one step
        // later.
        o->aplicarNoEditor = c.aplicarNoEditor;
        harness.Step();
        EXPECT_EQ(scaler->uiScaleMode == engine::CanvasScaler::ScaleMode::ScaleWithScreenSize,
                  c.applied);
        if (c.applied) {
            EXPECT_EQ(scaler->referenceResolution.x, 1280);
            EXPECT_EQ(scaler->referenceResolution.y, 720);
            EXPECT_EQ(scaler->matchWidthOrHeight, 1);
            // Height matched: a 2560 × 1440 screen draws the reference twice as large.
            EXPECT_FLOAT_EQ(scaler->ScaleFactorFor({2560, 1440}), 2.0f);
        }
    }
}

TEST_F(DisplayAdaptationTest, TheScaleFactorMakesTheCanvasDrawLarger) {
    // A fixed screen makes the canvas sizes before and after comparable.
    engine::Platform::SetScreenSize(1280, 720);
    const std::pair<const char*, float> cases[] = {
        {"desktop", 1.1f}, {"phone", 1.3f}, {"editor", 1.1f}};
    for (auto [platform, factor] : cases) {
        SCOPED_TRACE(platform);
        SetPlatform(platform);
        engine::Canvas* canvas = Canvas();
        auto* scaler = canvas->GetGameObject().GetComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
        // Measured before the component exists, because adding it changes the scale factor
        // immediately.
        engine::Vector2f before = canvas->Size();
        auto* f = canvas->GetGameObject().AddComponent<SampleSceneUiScalerFactor>();
        EXPECT_FLOAT_EQ(scaler->scaleFactor, factor) << "set when created";
        harness.Step();
        EXPECT_FLOAT_EQ(scaler->scaleFactor, factor);
        EXPECT_FLOAT_EQ(f->Fator(), factor);
        // Fewer canvas units on the same screen: every widget is drawn `factor` times larger.
        EXPECT_NEAR(before.x / canvas->Size().x, factor, 1e-4);
    }
}

TEST_F(DisplayAdaptationTest, TheRootScaleDrawsTheInterfaceThatMuchLarger) {
    for (auto [platform, scale] : {std::pair{"desktop", 1.1f}, std::pair{"phone", 1.3f}}) {
        SCOPED_TRACE(platform);
        SetPlatform(platform);
        engine::Canvas* canvas = Canvas();
        engine::RectTransform* root = UiBuilder::AddRect(&canvas->GetGameObject(), "Raiz");
        root->Stretch();
        engine::Button* button = UiBuilder::AddButton(&root->GetGameObject(), "btn", "Jogar");
        engine::RectTransform::Of(button->GetGameObject())
            ->Place({0.5f, 0.5f}, {100, 0}, {300, 80});
        // Taken before the override is added, as the reference for the ratios below: at 1.3 the
        // button of 300 by 80 should measure 390 by 104.
        engine::UiRect plain = engine::RectTransform::Of(button->GetGameObject())->CanvasRect();
        auto* o = canvas->GetGameObject().AddComponent<SampleSceneUiScaleOverride>();
        // The root is known only after the component has been created, so the scale is checked
        // after a step and not at once.
        o->uiRoot = root;
        harness.Step();
        EXPECT_FLOAT_EQ(root->GetGameObject().GetTransform().localScale.x, scale);
        // Only the two axes of the screen are scaled; depth keeps its 1.
        EXPECT_FLOAT_EQ(root->GetGameObject().GetTransform().localScale.z, 1);
        engine::UiRect scaled = engine::RectTransform::Of(button->GetGameObject())->CanvasRect();
        EXPECT_NEAR(scaled.width / plain.width, scale, 1e-4);
        EXPECT_NEAR(scaled.height / plain.height, scale, 1e-4);
        // Enabled again, it sets the scale again.
        root->GetGameObject().GetTransform().localScale = {1, 1, 1};
        o->SetEnabled(false);
        o->SetEnabled(true);
        EXPECT_FLOAT_EQ(root->GetGameObject().GetTransform().localScale.y, scale);
    }
}

TEST_F(DisplayAdaptationTest, ThePhoneInputFixPlacesTheCaretAtTheEndTwoFramesAfterSelection) {
    engine::Canvas* canvas = Canvas();
    engine::InputField* input = UiBuilder::AddInput(&canvas->GetGameObject(), "inputNome");
    // The tags are there to show that rich text is turned off: they appear as typed, and the end
    // of the text lies after the closing tag.
    input->SetText("<b>Ana</b>");
    input->GetGameObject().AddComponent<MobileInputFieldFix>();
    // All of these hold before any frame has run, so the field never works with its former
    // settings.
    EXPECT_FALSE(input->onFocusSelectAll);
    EXPECT_FALSE(input->restoreTextOnCancel);
    EXPECT_TRUE(input->shouldActivateOnSelect);
    EXPECT_TRUE(input->shouldHideMobileInput);
    EXPECT_FALSE(input->richText);
    EXPECT_TRUE(input->customCaretColor);
    EXPECT_EQ(input->caretColor, engine::Color::Black());
    EXPECT_EQ(input->caretWidth, 2);
    EXPECT_FLOAT_EQ(input->caretBlinkRate, 0.85f);
    EXPECT_EQ(input->DisplayText(), "<b>Ana</b>");
    harness.Step();

    input->Select();
    // Selects two characters at the start so there is something to undo. Without this, a caret
    // already at the end would let the test pass with no fix at work.
    input->SetSelection(0, 2);
    int revision = input->LabelRevision();
    harness.Step();
    EXPECT_EQ(input->SelectionAnchor(), 0);  // not yet
    harness.Step();
    EXPECT_TRUE(input->IsEditing());
    EXPECT_EQ(input->CaretPosition(), input->Length());
    EXPECT_FALSE(input->HasSelection());
    // The label has to be rebuilt as well, or the moved caret would not be drawn in its new place.
    EXPECT_GT(input->LabelRevision(), revision);
    // Typing then goes to the end, and leaving keeps the text.
    input->TypeText("!");
    // Cancelling keeps the added character because restoreTextOnCancel was turned off above.
    input->Cancel();
    EXPECT_EQ(input->GetText(), "<b>Ana</b>!");
}

TEST_F(DisplayAdaptationTest, ThePhoneInputFixLetsAnInputGoAwayMeanwhile) {
    engine::Canvas* canvas = Canvas();
    engine::InputField* input = UiBuilder::AddInput(&canvas->GetGameObject(), "inputNome");
    auto* other = UiBuilder::AddRect(&canvas->GetGameObject(), "Outro");
    // The fix sits on another object, so it survives the destruction of the input and its pending
    // wait has to cope with the loss.
    auto* fix = other->GetGameObject().AddComponent<MobileInputFieldFix>();
    fix->input = input;
    harness.Step();
    input->Select();
    harness.World().Destroy(&input->GetGameObject());
    // Four frames outlast the two-frame wait, so the delayed caret move has had its turn with the
    // input already gone.
    harness.RunFrames(4);
    EXPECT_FALSE(fix->input);
}

TEST_F(DisplayAdaptationTest, ThePasswordEyeShowsAndHidesThePassword) {
    engine::Canvas* canvas = Canvas();
    engine::InputField* field = UiBuilder::AddInput(&canvas->GetGameObject(), "inputPassword", "",
                                                    engine::InputField::ContentType::Password);
    field->SetText("segredo-123");
    PasswordVisibilityToggle* eye = PasswordVisibilityToggle::AttachTo(field);
    ASSERT_NE(eye, nullptr);
    auto* button = eye->GetGameObject().GetComponent<engine::Button>();
    auto* icon = eye->iconImage.Get();
    ASSERT_NE(icon, nullptr);
    harness.Step();
    EXPECT_TRUE(field->IsMasked());
    // One star for each of the 11 characters, so the length of the password stays visible.
    EXPECT_EQ(field->DisplayText(), "***********");
    // The icon stands for what a click would do, not for the current state: the picture for seeing
    // while masked, the one for hiding while shown.
    EXPECT_EQ(icon->picture, IconesMenu::OlhoVer());

    int revision = field->LabelRevision();
    ASSERT_TRUE(button->Click());
    EXPECT_FALSE(eye->isHidden);
    EXPECT_EQ(field->DisplayText(), "segredo-123");
    EXPECT_EQ(icon->picture, IconesMenu::OlhoOcultar());
    EXPECT_TRUE(icon->preserveAspect);
    // Changing the mask alone does not alter the text, so the label must be told to redraw; the
    // higher revision proves that it was.
    EXPECT_GT(field->LabelRevision(), revision);
    ASSERT_TRUE(button->Click());
    EXPECT_TRUE(field->IsMasked());
    EXPECT_EQ(icon->picture, IconesMenu::OlhoVer());
    EXPECT_EQ(field->GetText(), "segredo-123");
}

TEST_F(DisplayAdaptationTest, APasswordEyeThatStartsShownOrHasNoFieldOnlyDoesWhatItCan) {
    engine::Canvas* canvas = Canvas();
    engine::InputField* field = UiBuilder::AddInput(&canvas->GetGameObject(), "inputPassword", "",
                                                    engine::InputField::ContentType::Password);
    PasswordVisibilityToggle* shown = PasswordVisibilityToggle::AttachTo(field);
    // Changed after AttachTo but before the first step, which is when the starting state is
    // applied.
    shown->startHidden = false;
    // Added directly instead of through AttachTo, so it has no field to act on. It reports this in
    // the log and carries on.
    auto* lonely = UiBuilder::AddRect(&canvas->GetGameObject(), "Sozinho")
                       ->GetGameObject()
                       .AddComponent<PasswordVisibilityToggle>();
    harness.Step();
    EXPECT_FALSE(field->IsMasked());
    EXPECT_TRUE(harness.Logs().Contains("[PasswordVisibilityToggle] targetInput não atribuído."));
    lonely->ToggleVisibility();  // nothing to show or hide
    EXPECT_EQ(PasswordVisibilityToggle::AttachTo(nullptr), nullptr);
}

}  // namespace
