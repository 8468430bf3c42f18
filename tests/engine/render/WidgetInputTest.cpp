// A person's mouse and keys on the drawn widgets, sent as SDL events through the window: clicks
// reach a button's listeners only at its rectangle, typing edits the focused input, and toggles,
// dropdowns, sliders and scroll views follow the pointer.
#include <SDL.h>

#include "engine/ui/UiBuilder.h"
#include "tests/engine/render/RenderFixture.h"

namespace agente::test {
namespace {

using namespace engine;

class WidgetInput : public RenderFixture {
protected:
    GameObject* Screen() {
        Canvas* canvas = UiBuilder::AddCanvas(World(), "Canvas");
        UiBuilder::AddPanel(&canvas->GetGameObject(), "Fundo", Color{0.04f, 0.06f, 0.15f, 1});
        return &canvas->GetGameObject();
    }
    static void Put(Component* widget, Vector2f centre, Vector2f size) {
        RectTransform::Of(widget->GetGameObject())->Place({0, 1}, {centre.x, -centre.y}, size);
    }
    Vector2f Centre(const Component* widget) const {
        PixelBox b = BoxOf(*RectTransform::Of(widget->GetGameObject()));
        return {float(b.x0 + b.x1) / 2, float(b.y0 + b.y1) / 2};
    }
};

TEST_F(WidgetInput, AClickCallsAButtonsListenersOnlyAtItsRectangle) {
    struct Case {
        const char* name;
        std::function<void(Button*, GameObject* root)> arrange;  // before the first frame
        Vector2f pressAt, releaseAt;                             // offsets from the centre
        int calls;
    };
    const Case cases[] = {
        {"at its centre", nullptr, {0, 0}, {0, 0}, 1},
        {"near its corner", nullptr, {-140, 30}, {-140, 30}, 1},
        {"beside it", nullptr, {0, 120}, {0, 120}, 0},
        {"pressed on it, released off it", nullptr, {0, 0}, {0, 200}, 0},
        {"not interactable",
         [](Button* b, GameObject*) { b->interactable = false; },
         {0, 0},
         {0, 0},
         0},
        {"under a panel that takes the pointer",
         [](Button*, GameObject* root) {
             UiBuilder::AddPanel(root, "Bloqueio", Color{0, 0, 0, 0.5f});
         },
         {0, 0},
         {0, 0},
         0},
        {"under a panel that lets the pointer through",
         [](Button*, GameObject* root) {
             UiBuilder::AddPanel(root, "Vidro", Color{0, 0, 0, 0.5f})->raycastTarget = false;
         },
         {0, 0},
         {0, 0},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = Screen();
        Button* button = UiBuilder::AddButton(root, "btnEntrar", "ENTRAR");
        Put(button, {360, 640}, {300, 80});
        int calls = 0;
        button->onClick.AddListener([&] { ++calls; });
        if (c.arrange) c.arrange(button, root);
        Frames(2);
        Vector2f at = Centre(button);
        MouseDown(at.x + c.pressAt.x, at.y + c.pressAt.y);
        MouseUp(at.x + c.releaseAt.x, at.y + c.releaseAt.y);
        Frames(2);
        EXPECT_EQ(calls, c.calls);
        World().Destroy(root);
        Frames(1);
    }
}

TEST_F(WidgetInput, TypingChangesTheFocusedInputsText) {
    GameObject* root = Screen();
    InputField* email = UiBuilder::AddInput(root, "inputEmail", "Email");
    Put(email, {360, 400}, {600, 80});
    InputField* other = UiBuilder::AddInput(root, "inputOutro", "Outro");
    Put(other, {360, 600}, {600, 80});
    std::vector<std::string> changes;
    email->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    Frames(2);
    TypeText("ignorado");  // no input is being edited yet
    Frames(1);
    EXPECT_EQ(email->GetText(), "");

    Vector2f at = Centre(email);
    Click(at.x, at.y);
    Frames(1);
    ASSERT_TRUE(email->IsEditing());
    TypeText("agente@");
    TypeText("órbita.pt");
    PressKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    PressKey(SDLK_LEFT, SDL_SCANCODE_LEFT);
    TypeText("x");
    Frames(2);
    EXPECT_EQ(email->GetText(), "agente@órbita.xp");
    EXPECT_EQ(changes.size(), 18u);
    EXPECT_EQ(other->GetText(), "");

    // A click on the other input moves the typing there; the first keeps its text.
    at = Centre(other);
    Click(at.x, at.y);
    Frames(1);
    TypeText("olá");
    Frames(1);
    EXPECT_FALSE(email->IsEditing());
    EXPECT_EQ(email->GetText(), "agente@órbita.xp");
    EXPECT_EQ(other->GetText(), "olá");
}

TEST_F(WidgetInput, TogglesDropdownsAndSlidersFollowThePointer) {
    GameObject* root = Screen();
    Toggle* toggle = UiBuilder::AddToggle(root, "toggleRememberMe", "Lembrar-me");
    Put(toggle, {360, 200}, {400, 60});
    Dropdown* dropdown =
        UiBuilder::AddDropdown(root, "dropdownPais", {"Portugal", "Brasil", "Angola"});
    Put(dropdown, {360, 400}, {400, 70});
    Slider* slider = UiBuilder::AddSlider(root, "sliderVolume", 0, 10, 0);
    Put(slider, {360, 1000}, {400, 40});
    Frames(2);

    Vector2f t = Centre(toggle);
    Click(t.x, t.y);
    Frames(1);
    EXPECT_TRUE(toggle->IsOn());

    Vector2f d = Centre(dropdown);
    Click(d.x, d.y);
    Frames(1);
    ASSERT_TRUE(dropdown->IsExpanded());
    // The list opens below the caption, one caption-high row per option.
    Click(d.x, d.y + 70 * 2);
    Frames(1);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 1);
    // A press beside an open list closes it without choosing or clicking what lies under it.
    Click(d.x, d.y);
    Frames(1);
    ASSERT_TRUE(dropdown->IsExpanded());
    Click(t.x, t.y);
    Frames(1);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_TRUE(toggle->IsOn());

    // The handle follows a press and a drag along the track.
    PixelBox s = BoxOf(*RectTransform::Of(slider->GetGameObject()));
    float y = float(s.y0 + s.y1) / 2;
    float radius = 40 * 0.45f;
    auto xAt = [&](float f) { return float(s.x0) + radius + f * (float(s.Width()) - 2 * radius); };
    MouseDown(xAt(0.75f), y);
    Frames(1);
    EXPECT_NEAR(slider->Value(), 7.5f, 0.2f);
    MouseMove(xAt(0.2f), y + 30);
    MouseUp(xAt(0.2f), y + 30);
    Frames(1);
    EXPECT_NEAR(slider->Value(), 2.0f, 0.2f);
}

TEST_F(WidgetInput, AScrollViewMovesWithTheWheelAndWithADragThatClicksNothing) {
    GameObject* root = Screen();
    ScrollView* view = UiBuilder::AddScrollView(root, "Lista");
    Put(view, {360, 640}, {600, 800});
    int clicks = 0;
    for (int i = 0; i < 20; ++i) {
        Button* row = UiBuilder::AddButton(&view->content->GetGameObject(), "Linha",
                                           "Linha " + std::to_string(i));
        RectTransform::Of(row->GetGameObject())->SetHeight(100);
        row->onClick.AddListener([&] { ++clicks; });
    }
    Frames(2);
    ASSERT_NEAR(view->VerticalNormalizedPosition(), 1.0f, 1e-3);
    Vector2f c = Centre(view);
    Wheel(c.x, c.y, -3);  // towards the user: further down the list
    Frames(1);
    float afterWheel = view->VerticalNormalizedPosition();
    EXPECT_LT(afterWheel, 1.0f);
    // 3 steps of 40 units over the 1200 units that do not fit.
    EXPECT_NEAR(afterWheel, 1.0f - 120.0f / 1200.0f, 0.01f);

    MouseDown(c.x, c.y);
    MouseMove(c.x, c.y - 100);
    MouseMove(c.x, c.y - 300);
    MouseUp(c.x, c.y - 300);
    Frames(2);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), afterWheel - 300.0f / 1200.0f, 0.01f);
    EXPECT_EQ(clicks, 0);

    // A plain click on a row still clicks it; rows scrolled out of the viewport take nothing.
    Click(c.x, c.y);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    PixelBox v = BoxOf(*RectTransform::Of(view->GetGameObject()));
    Click(c.x, float(v.y0) - 20);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace agente::test
