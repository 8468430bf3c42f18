// Widgets as a person and as code use them: buttons, toggles and groups, dropdowns, sliders,
// focus, colour overrides.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/ColorOverride.h"
#include "engine/ui/UiBuilder.h"

using namespace engine;

namespace {

// Each test gets a fixture of its own, so listeners, focus and a pending scene change do not carry
// over from one test to the next.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override { root = &UiBuilder::AddCanvas(world, "Canvas")->GetGameObject(); }
    World world;
    GameObject* root = nullptr;
};

TEST_F(WidgetTest, ButtonListenersCanBeAddedRemovedAndReplaced) {
    Button* b = UiBuilder::AddButton(root, "btnLogin", "Entrar");
    std::vector<std::string> calls;
    ListenerId first = b->onClick.AddListener([&] { calls.push_back("first"); });
    b->onClick.AddListener([&] { calls.push_back("second"); });
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    EXPECT_TRUE(b->onClick.RemoveListener(first));
    // The id went with the first removal, so a second one finds nothing and says so.
    EXPECT_FALSE(b->onClick.RemoveListener(first));
    b->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

    calls.clear();
    // "second" is still registered here; its absence from the next click shows that the whole list
    // was replaced, not added to.
    b->onClick.ReplaceListeners([&] { calls.push_back("login"); });
    b->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"login"}));
    EXPECT_EQ(b->Label()->GetText(), "Entrar");
}

TEST_F(WidgetTest, ButtonRunsNothingWhenNotInteractableHiddenOrDisabled) {
    Button* b = UiBuilder::AddButton(root, "btn", "Ok");
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });

    b->interactable = false;
    EXPECT_FALSE(b->Click());
    // Each obstacle is lifted before the next is set, so every refusal has a single cause. Only
    // the click after SetEnabled(true) gets through, which is the one counted at the end.
    b->interactable = true;
    root->SetActive(false);  // a hidden parent hides the button
    EXPECT_FALSE(b->Click());
    root->SetActive(true);
    b->SetEnabled(false);
    EXPECT_FALSE(b->Click());
    b->SetEnabled(true);
    EXPECT_TRUE(b->Click());
    world.RegisterScene("Other", [](World&) {});
    world.LoadScene("Other");  // the scene being left takes no more clicks
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ListenerMayReplaceListenersWhileTheClickRuns) {
    Button* b = UiBuilder::AddButton(root, "btn", "Ok");
    int later = 0, replaced = 0;
    // The inner lambda stays registered after the outer one has been replaced. Its reference to
    // `replaced` still holds, because it refers to the test's local variable and not to the outer
    // closure.
    b->onClick.AddListener([&] { b->onClick.ReplaceListeners([&] { ++replaced; }); });
    b->onClick.AddListener([&] { ++later; });
    b->Click();  // the listeners present when the click began all run
    EXPECT_EQ(later, 1);
    EXPECT_EQ(replaced, 0);
    b->Click();
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(later, 1);
}

TEST_F(WidgetTest, ToggleGroupKeepsExactlyOneOn) {
    auto* group =
        UiBuilder::AddRect(root, "TogglesContainer")->GetGameObject().AddComponent<ToggleGroup>();
    GameObject* box = &group->GetGameObject();
    Toggle* a = UiBuilder::AddToggle(box, "toggleA", "A", false, group);
    Toggle* b = UiBuilder::AddToggle(box, "toggleB", "B", false, group);
    Toggle* c = UiBuilder::AddToggle(box, "toggleC", "C", false, group);
    std::vector<std::string> changes;
    // `t` is captured by copy: a reference to the loop variable would be dangling by the time a
    // listener runs.
    for (auto* t : {a, b, c})
        t->onValueChanged.AddListener([&, t](bool on) {
            changes.push_back(t->GetGameObject().Name() + (on ? " on" : " off"));
        });

    world.Step(0.02);  // the group starts with none on: the first is switched on
    EXPECT_TRUE(a->IsOn());
    EXPECT_TRUE(b->Click());
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(b->IsOn());
    // The first entry comes from the Step, the other two from the click on B. The toggle being
    // left reports its change before the new one does.
    EXPECT_EQ(changes, (std::vector<std::string>{"toggleA on", "toggleA off", "toggleB on"}));

    b->Click();  // the last one on cannot be switched off
    EXPECT_TRUE(b->IsOn());
    // The rule holds for code as well as for clicks: SetIsOn(false) on the last one is ignored.
    b->SetIsOn(false);
    EXPECT_TRUE(b->IsOn());

    // This call empties the group although allowSwitchOff is false, and it leaves that flag as it
    // was.
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_FALSE(group->allowSwitchOff);

    group->allowSwitchOff = true;
    c->SetIsOn(true);
    // C is already on, so the click turns it off, which allowSwitchOff now permits.
    c->Click();
    EXPECT_FALSE(group->AnyTogglesOn());

    // A hidden toggle leaves the group until it is shown again.
    group->allowSwitchOff = false;
    c->GetGameObject().SetActive(false);
    a->SetIsOn(true);
    b->SetIsOn(true);
    // Switching B on turned A off again. Both remain members, which gives two toggles with one
    // active; C, being hidden, is not counted.
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{b}));
    EXPECT_EQ(group->Toggles().size(), 2u);
}

TEST_F(WidgetTest, DropdownSelectionIsClampedAndNotifiesOnlyOnChange) {
    Dropdown* d = UiBuilder::AddDropdown(root, "dropdownMes", {"1", "2", "3"});
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    // Traced: 2 notifies, the second 2 changes nothing, 9 is clamped to the last index 2 and so is
    // silent too, and -4 is clamped to 0 and notifies.
    d->SetValue(2);
    d->SetValue(2);
    d->SetValue(9);
    d->SetValue(-4);
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));
    EXPECT_TRUE(d->Choose(1));
    // Choose refuses an index past the end instead of clamping it as SetValue does, so option 1,
    // captioned "2", stays selected.
    EXPECT_FALSE(d->Choose(3));
    EXPECT_EQ(d->CaptionText(), "2");

    d->SetOptions({"a", "b"});  // fewer options: the selection is kept when it still fits
    EXPECT_EQ(d->Value(), 1);
    d->SetValueWithoutNotify(0);
    d->ClearOptions();
    EXPECT_EQ(d->Value(), 0);
    EXPECT_EQ(d->CaptionText(), "");
    // The one new entry is from Choose(1). Setting fewer options, SetValueWithoutNotify and
    // ClearOptions, which found the value at 0 already, told the listeners nothing.
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 1}));

    // With an option in place index 0 is valid again, so the refusals below come from
    // `interactable` alone.
    d->AddOptions({"x"});
    d->interactable = false;
    EXPECT_FALSE(d->Choose(0));
    EXPECT_FALSE(d->Show());
}

TEST_F(WidgetTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    Slider* s = UiBuilder::AddSlider(root, "sliderPontos", 0, 1, 0.5f);
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // 2 is clamped to 1, so the SetValue(1) that follows changes nothing and a single notification
    // is seen.
    s->SetValue(2);
    s->SetValue(1);
    EXPECT_EQ(seen, (std::vector<float>{1}));
    // The value 1 lies below the new minimum and moves up to 10, which counts as a change and
    // notifies.
    s->SetRange(10, 20);  // the value follows the new range
    EXPECT_EQ(s->Value(), 10);
    s->SetWholeNumbers(true);
    s->SetValue(12.6f);
    EXPECT_EQ(s->Value(), 13);
    // The rounded value is what counts: (13 - 10) / (20 - 10) = 0.3.
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 0.3f);
    // DragTo takes a position along the range, not a value: 10 + 0.5 × 10 = 15.
    EXPECT_TRUE(s->DragTo(0.5f));
    EXPECT_EQ(s->Value(), 15);
    s->interactable = false;
    EXPECT_FALSE(s->DragTo(1));
    EXPECT_EQ(seen, (std::vector<float>{1, 10, 13, 15}));
}

TEST_F(WidgetTest, FocusMovesBetweenControlsAndEndsTheEdit) {
    InputField* input = UiBuilder::AddInput(root, "inputEmail");
    Button* b = UiBuilder::AddButton(root, "btn", "Ok");
    int endEdits = 0;
    input->onEndEdit.AddListener([&](const std::string&) { ++endEdits; });
    ASSERT_TRUE(input->Activate());
    EXPECT_TRUE(input->IsFocused());
    input->TypeText("a");
    b->Click();  // clicking elsewhere leaves the input
    EXPECT_TRUE(b->IsFocused());
    EXPECT_FALSE(input->IsEditing());
    EXPECT_EQ(endEdits, 1);

    // A second edit begins, and hiding the input ends it with onEndEdit although nothing was
    // typed, which brings the count to 2.
    input->Activate();
    input->GetGameObject().SetActive(false);  // a hidden input loses the focus
    EXPECT_EQ(Selectable::Focused(world), nullptr);
    EXPECT_EQ(endEdits, 2);
}

TEST_F(WidgetTest, StateTintsAndColorOverride) {
    Button* b = UiBuilder::AddButton(root, "btn", "Ok");
    b->colors.SetAll(Color::White());
    // Set after SetAll, so that the disabled colour alone differs from white and the tint shows
    // which state was used.
    b->colors.disabled = Color{0.5f, 0.5f, 0.5f, 1};
    b->colors.colorMultiplier = 1;
    EXPECT_EQ(b->CurrentTint(), Color::White());
    b->interactable = false;
    EXPECT_EQ(b->CurrentTint(), (Color{0.5f, 0.5f, 0.5f, 1}));
    // The button is still not interactable, yet without a transition its state no longer tints it.
    b->transition = Selectable::Transition::None;
    EXPECT_EQ(b->CurrentTint(), Color::White());

    auto* background = b->targetGraphic.Get();
    background->color = Color{1, 1, 1, 0.5f};
    auto* override = b->GetGameObject().AddComponent<ColorOverride>();
    override->color = Color{1, 0, 0, 1};
    // The override multiplies until told otherwise: (1, 1, 1, 0.5) × (1, 0, 0, 1) keeps the
    // graphic's alpha of 0.5. Replace, below, takes the override's colour whole, its alpha of 1
    // included.
    EXPECT_EQ(background->DrawColor(), (Color{1, 0, 0, 0.5f}));
    override->mode = ColorOverride::Mode::Replace;
    EXPECT_EQ(background->DrawColor(), (Color{1, 0, 0, 1}));
    // The override acts only on the colour drawn; background->color was never changed, so it shows
    // again as soon as the override is off.
    override->SetEnabled(false);
    EXPECT_EQ(background->DrawColor(), (Color{1, 1, 1, 0.5f}));
}

}  // namespace
