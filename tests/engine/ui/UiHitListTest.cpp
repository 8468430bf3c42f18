// The pointer's reach as the UI model builds it, headless: what lies on top, what a label lets
// through, viewport cuts, open lists over everything; and a scripted click through it.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerClick.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiHitList.h"

using namespace engine;

namespace {

class UiHitListTest : public ::testing::Test {
protected:
    void SetUp() override { root = &UiBuilder::AddCanvas(world, "Canvas")->GetGameObject(); }

    // The canvas is 720 × 1280 units on the 720 × 1280 screen: a unit is a pixel, y down here.
    const UiHitList& Build(const GameObject* watch = nullptr) {
        LayoutRebuilder::RebuildAll(world);
        hits.Build(world, {720, 1280}, watch);
        return hits;
    }
    static void Put(Component* c, Vector2f topLeft, Vector2f size) {
        RectTransform::Of(c->GetGameObject())->Place({0, 1}, {topLeft.x, -topLeft.y}, size, {0, 1});
    }
    const Selectable* TargetAt(float x, float y) {
        const UiHit* hit = hits.TopAt({x, y});
        return hit ? hit->target.Get() : nullptr;
    }

    World world;
    GameObject* root = nullptr;
    UiHitList hits;
};

// A ranking line: a clear button over the row and a label laid over it, beside it in the tree.
TEST_F(UiHitListTest, ALabelOverAButtonBlocksItUnlessItLetsThePointerThrough) {
    GameObject* row = &UiBuilder::AddRect(root, "Linha")->GetGameObject();
    RectTransform::Of(*row)->Place({0, 1}, {20, -100}, {680, 46}, {0, 1});
    Button* button = UiBuilder::AddButton(row, "Botao", "");
    RectTransform::Of(button->GetGameObject())->Stretch();
    Text* label = UiBuilder::AddLabel(row, "Texto", "1º Agente");
    RectTransform::Of(label->GetGameObject())->Stretch(14, 0, 10, 0);

    Build();
    EXPECT_EQ(TargetAt(300, 120), nullptr);  // the label's rectangle, leading nowhere
    EXPECT_EQ(TargetAt(25, 120), button);    // the button's edge the label leaves free
    EXPECT_EQ(TargetAt(300, 160), nullptr);  // below the row
    label->raycastTarget = false;
    Build();
    EXPECT_EQ(TargetAt(300, 120), button);
    // A label inside its button leads the pointer to the button.
    EXPECT_EQ(hits.TopAt({25, 120})->source.Get(), &button->Label()->GetGameObject());
}

TEST_F(UiHitListTest, RowsAreCutToTheirViewportAndCarryTheirScrollView) {
    ScrollView* view = UiBuilder::AddScrollView(root, "Lista");
    Put(view, {60, 100}, {600, 200});
    std::vector<Button*> rows;
    for (const char* name : {"Linha_1", "Linha_2", "Linha_3"}) {
        rows.push_back(UiBuilder::AddButton(&view->content->GetGameObject(), name, name));
        RectTransform::Of(rows.back()->GetGameObject())->SetHeight(150);
    }
    Build(&rows[2]->GetGameObject());
    EXPECT_EQ(TargetAt(360, 150), rows[0]);
    EXPECT_EQ(TargetAt(360, 280), rows[1]);  // its top part, inside the view
    EXPECT_EQ(TargetAt(360, 320), nullptr);  // its bottom part, cut away
    const UiHit* hit = hits.TopAt({360, 280});
    EXPECT_EQ(hit->max.y, 300);  // cut to the viewport's bottom edge
    EXPECT_EQ(hit->scroll.Get(), view);
    ASSERT_TRUE(hits.WatchedArea());
    EXPECT_TRUE(hits.WatchedArea()->Empty());  // the third row lies wholly below the view
    for (const UiHit& h : hits.Hits()) EXPECT_NE(h.target.Get(), rows[2]);

    view->SetVerticalNormalizedPosition(0);  // scrolled to the bottom: 250..450 shows
    Build(&rows[2]->GetGameObject());
    EXPECT_EQ(TargetAt(360, 250), rows[2]);
    EXPECT_EQ(hits.WatchedArea()->Centre().y, 225);  // 150..300 on screen

    view->GetGameObject().SetActive(false);
    Build(&rows[2]->GetGameObject());
    EXPECT_FALSE(hits.WatchedArea());  // hidden: not reached at all
    EXPECT_EQ(TargetAt(360, 150), nullptr);
}

TEST_F(UiHitListTest, AnOpenListLiesOverEverythingWithABlockerRound) {
    Dropdown* dropdown = UiBuilder::AddDropdown(root, "dropdownPais", {"Portugal", "Brasil"});
    Put(dropdown, {160, 1180}, {400, 60});  // no room below: the list opens above
    Button* later = UiBuilder::AddButton(root, "btnDepois", "Depois");
    Put(later, {160, 1100}, {400, 60});
    Build();
    EXPECT_EQ(TargetAt(300, 1130), later);
    dropdown->Show();
    Build();
    ASSERT_EQ(hits.OpenLists().size(), 1u);
    EXPECT_EQ(hits.OpenLists()[0].top, 1180 - 2 * 60);
    const UiHit* row = hits.TopAt({300, 1130});  // over the later button
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, UiHit::Kind::DropdownOption);
    EXPECT_EQ(row->option, 1);
    EXPECT_EQ(hits.TopAt({300, 1090})->option, 0);
    EXPECT_EQ(hits.TopAt({10, 10})->kind, UiHit::Kind::DropdownBlocker);
}

// A birth year's list near the screen's bottom: a hundred rows do not fit either side.
TEST_F(UiHitListTest, ALongListShowsTheRowsThatFitAndAClickedChoiceWheelsToItsRow) {
    std::vector<std::string> years;
    for (int y = 2009; y > 1909; --y) years.push_back(std::to_string(y));
    Dropdown* ano = UiBuilder::AddDropdown(root, "dropdownAno", years);
    Put(ano, {460, 880}, {200, 80});
    ano->SetValueWithoutNotify(40);
    ano->Show();
    Build();
    const UiHitList::OpenList& open = hits.OpenLists().at(0);
    EXPECT_EQ(open.top, 0);  // above it: 880 pixels hold 11 rows; 320 below hold 4
    EXPECT_EQ(open.rows, 11);
    EXPECT_EQ(open.first, 40);  // the selected year among the rows shown
    EXPECT_EQ(hits.TopAt({560, 40})->option, 40);
    ano->Hide();

    PointerClick click;
    int frames = 0;
    Result<bool> r = Result<bool>::Ok(false);
    while (r.ok() && !*r && frames++ < 200) {
        r = click.Choose(world, ano->GetGameObject(), 97, "dropdownAno");
        world.Step(1.0 / 30);
    }
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_TRUE(*r);
    EXPECT_EQ(ano->Value(), 97);
    EXPECT_EQ(ano->CaptionText(), "1912");
    EXPECT_FALSE(ano->IsExpanded());
    EXPECT_GT(frames, 40);  // a row a wheel step, from the fortieth to where the 97th shows
}

TEST_F(UiHitListTest, AClickPressesAtTheCentreAndReleasesTheNextFrame) {
    Button* button = UiBuilder::AddButton(root, "btnEntrar", "Entrar");
    Put(button, {160, 400}, {400, 80});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    PointerClick click;
    GameObject& o = button->GetGameObject();

    auto pressed = click.Step(world, o, "btnEntrar");
    ASSERT_TRUE(pressed.ok()) << pressed.message;
    EXPECT_FALSE(*pressed);
    EXPECT_TRUE(button->Pressed());
    EXPECT_EQ(clicks, 0);
    world.Step(1.0 / 30);
    auto released = click.Step(world, o, "btnEntrar");
    ASSERT_TRUE(released.ok()) << released.message;
    EXPECT_TRUE(*released);
    EXPECT_EQ(clicks, 1);

    // A control that moves away between the press and the release is not clicked, as a person's
    // pointer would find it gone.
    ASSERT_TRUE(click.Step(world, o, "btnEntrar").ok());
    Put(button, {160, 700}, {400, 80});
    world.Step(1.0 / 30);
    auto missed = click.Step(world, o, "btnEntrar");
    EXPECT_FALSE(missed.ok());
    EXPECT_EQ(missed.message,
              "btnEntrar did not take the click: at the release (360, 440) lies nothing that "
              "takes the pointer");
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->Pressed());
}

}  // namespace
