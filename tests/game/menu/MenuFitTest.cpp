// Every menu scene fits the window it is given: in a portrait and in a landscape window each
// control a player uses lies on screen, or in a scroll view that lies on screen.
#include "engine/core/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScale.h"
#include "tests/game/menu/MenuHarness.h"

using namespace menutest;

namespace {

class MenuFitTest : public MenuTest {
public:
    MenuFitTest() { agente::RegisterGameScenes(World()); }
    ~MenuFitTest() override { engine::Platform::ResetDisplayState(); }
};

// Whether `inner` lies inside `outer`, allowing for rounding.
bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

TEST_F(MenuFitTest, EveryControlIsReachableInBothWindowShapes) {
    const char* scenes[] = {
        "BootScene",     "LoginScene",  "RegistarScene",      "TermosScene", "ForgotPasswordScene",
        "MainMenuScene", "PerfilScene", "ComprarTokensScene", "RegrasScene", "ConfiguracoesScene"};
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        for (const char* scene : scenes) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
            LogIn();
            Open(scene);
            // The boot scene's only control is its error popup's button.
            if (auto* popup = World().Find("popupErro", true)) popup->SetActive(true);
            engine::Platform::SetScreenSize(w, h);
            engine::LayoutRebuilder::RebuildAll(World());
            int checked = 0;
            for (engine::Selectable* control : World().FindObjectsOfType<engine::Selectable>()) {
                if (!control->IsActiveAndEnabled()) continue;
                auto* rect = engine::RectTransform::Of(control->GetGameObject());
                auto* canvas = rect ? rect->RootCanvas() : nullptr;
                if (!canvas) continue;
                engine::UiRect screen{0, 0, canvas->Size().x, canvas->Size().y};
                // Inside a scroll view a control is reachable when the view is on screen.
                const engine::RectTransform* shown = rect;
                if (auto* view =
                        control->GetGameObject().GetComponentInParent<engine::ScrollView>())
                    shown = engine::RectTransform::Of(view->GetGameObject());
                EXPECT_TRUE(Inside(shown->CanvasRect(), screen))
                    << control->GetGameObject().Path() << " at " << shown->CanvasRect().x << ","
                    << shown->CanvasRect().y << " size " << shown->CanvasRect().width << "x"
                    << shown->CanvasRect().height << " in " << screen.width << "x" << screen.height;
                ++checked;
            }
            EXPECT_GT(checked, 0);
        }
    }
}

// At the largest text size, in either window shape, every label of the menus has the room its
// text needs: a label's box is as tall as its wrapped lines, and a line that does not wrap is as
// wide as its box allows. (Measured with the headless estimate of the fonts.)
TEST_F(MenuFitTest, AtTheLargestTextSizeEveryLabelHasTheRoomItsTextNeeds) {
    const char* scenes[] = {"LoginScene",    "RegistarScene",      "ForgotPasswordScene",
                            "MainMenuScene", "PerfilScene",        "ComprarTokensScene",
                            "RegrasScene",   "ConfiguracoesScene", "TermosScene"};
    engine::TextScale::Set(harness.Services(), 1.5f);
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        for (const char* scene : scenes) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
            LogIn();
            engine::Platform::SetScreenSize(w, h);
            Open(scene);
            harness.RunFrames(2);
            engine::LayoutRebuilder::RebuildAll(World());
            int checked = 0;
            for (engine::Text* t : World().FindObjectsOfType<engine::Text>()) {
                if (!t->IsShown() || t->PlainText().empty()) continue;
                auto* rect = engine::RectTransform::Of(t->GetGameObject());
                if (!rect || !rect->RootCanvas()) continue;
                engine::Vector2f box = rect->Size();
                if (t->wrap) {
                    EXPECT_LE(t->PreferredHeight(), box.y + 1)
                        << t->GetGameObject().Path() << " \"" << t->PlainText() << "\"";
                } else {
                    EXPECT_LE(t->PreferredWidth(), box.x + 1)
                        << t->GetGameObject().Path() << " \"" << t->PlainText() << "\"";
                }
                ++checked;
            }
            EXPECT_GT(checked, 1);
        }
    }
}

// A scroll bar runs in its own gutter: no text or field of a scrolling screen lies under it, and
// a popup's panel is as tall as what it holds.
TEST_F(MenuFitTest, ScrollBarsCoverNothingAndPopupsFitTheirText) {
    for (const char* scene : {"RegistarScene", "TermosScene", "PerfilScene", "RegrasScene"}) {
        SCOPED_TRACE(scene);
        LogIn();
        Open(scene);
        engine::Platform::SetScreenSize(720, 1280);
        engine::LayoutRebuilder::RebuildAll(World());
        for (engine::ScrollView* view : World().FindObjectsOfType<engine::ScrollView>()) {
            const engine::RectTransform* viewport = view->viewport.Get();
            ASSERT_NE(viewport, nullptr);
            // The bar is drawn 8 units wide at the viewport's right edge.
            float bar = viewport->CanvasRect().x + viewport->CanvasRect().width - 8;
            for (engine::GameObject* child : view->content->GetGameObject().Children()) {
                engine::UiRect r = engine::RectTransform::Of(*child)->CanvasRect();
                EXPECT_LE(r.x + r.width, bar + 0.5f) << child->Name();
            }
        }
    }
    Open("BootScene");
    engine::GameObject* popup = World().Find("popupErro", true);
    ASSERT_NE(popup, nullptr);
    popup->SetActive(true);
    World()
        .Find("txtMensagemErro", true)
        ->GetComponent<engine::Text>()
        ->SetText("Necessita de ter a internet ligada para jogar.");
    engine::LayoutRebuilder::RebuildAll(World());
    engine::UiRect panel =
        engine::RectTransform::Of(*World().Find("popupErro/Painel", true))->CanvasRect();
    engine::UiRect button =
        engine::RectTransform::Of(*World().Find("btnEntendi", true))->CanvasRect();
    EXPECT_LE(button.y - panel.y, 40) << "no room left under the last widget";
    EXPECT_GE(button.y - panel.y, 20);
}

// The profile's answer to a save is in sight wherever the player is in the scrolling form.
TEST_F(MenuFitTest, TheProfilesFeedbackIsInSightWithoutScrolling) {
    LogIn();
    Open("PerfilScene");
    engine::Platform::SetScreenSize(720, 1280);
    engine::LayoutRebuilder::RebuildAll(World());
    engine::GameObject* feedback = World().Find("txtFeedback", true);
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(feedback->GetComponentInParent<engine::ScrollView>(), nullptr);
    auto* rect = engine::RectTransform::Of(*feedback);
    engine::Vector2f canvas = rect->RootCanvas()->Size();
    EXPECT_TRUE(Inside(rect->CanvasRect(), {0, 0, canvas.x, canvas.y}));
    EXPECT_GT(rect->CanvasRect().height, 0);
}

// A form's feedback line is in view whenever it changes: the registration's refusal, under its
// button at the foot of a long scrolling form, in a portrait or a landscape window; and the
// other forms' lines, written as their controllers write them.
TEST_F(MenuFitTest, EveryFormsFeedbackIsInViewWhenItChanges) {
    struct Case {
        const char* scene;
        const char* button;  // pressed with the form empty (nullptr: the line is written)
    };
    const Case cases[] = {{"RegistarScene", "btnRegistar"},
                          {"LoginScene", "btnLogin"},
                          {"ForgotPasswordScene", "btnEnviar"},
                          {"ComprarTokensScene", nullptr},
                          {"PerfilScene", nullptr}};
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(w) + "x" +
                         std::to_string(h));
            LogIn();
            Open(c.scene);
            engine::Platform::SetScreenSize(w, h);
            engine::LayoutRebuilder::RebuildAll(World());
            harness.RunFrames(2);
            engine::GameObject* feedback = World().Find("txtFeedback", true);
            ASSERT_NE(feedback, nullptr);
            auto* text = feedback->GetComponent<engine::Text>();
            if (c.button) {
                auto* b = World().Find(c.button, true)->GetComponent<engine::Button>();
                ASSERT_TRUE(b->Click());
            } else {
                text->SetText("Uma resposta do servidor.");
            }
            ASSERT_FALSE(text->GetText().empty());
            harness.RunFrames(2);
            engine::UiRect line = engine::RectTransform::Of(*feedback)->CanvasRect();
            engine::Vector2f canvas = engine::RectTransform::Of(*feedback)->RootCanvas()->Size();
            EXPECT_TRUE(Inside(line, {0, 0, canvas.x, canvas.y})) << text->GetText();
            if (auto* view = feedback->GetComponentInParent<engine::ScrollView>()) {
                const engine::RectTransform* area = view->viewport.Get();
                ASSERT_NE(area, nullptr);
                EXPECT_TRUE(Inside(line, area->CanvasRect()))
                    << text->GetText() << " at " << line.y << " in " << area->CanvasRect().y << ".."
                    << area->CanvasRect().y + area->CanvasRect().height;
            }
        }
    }
}

}  // namespace
