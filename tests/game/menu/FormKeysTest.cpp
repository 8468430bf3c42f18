// The keyboard path of every form scene as built: Tab and Shift+Tab visit its inputs in reading
// order (each one then takes what is typed), and Return presses the form's main button.
#include "engine/ui/FormNavigation.h"
#include "tests/game/menu/MenuHarness.h"

using namespace menutest;

namespace {

class FormKeysTest : public MenuTest {
public:
    FormKeysTest() {
        World().RegisterScene("LoginScene", agente::BuildLoginScene);
        World().RegisterScene("RegistarScene", agente::BuildRegistarScene);
        World().RegisterScene("ForgotPasswordScene", agente::BuildForgotPasswordScene);
    }
    std::string FocusedName() {
        engine::Selectable* f = engine::Selectable::Focused(World());
        // An empty name stands for no focus, so a lost focus fails the comparison instead of
        // dereferencing null.
        return f ? f->GetGameObject().Name() : "";
    }
};

TEST_F(FormKeysTest, TabVisitsTheInputsInOrderAndReturnPressesTheMainButton) {
    struct Case {
        const char* scene;
        std::vector<std::string> inputs;
        const char* mainButton;
    };
    const Case cases[] = {
        {"LoginScene", {"inputEmail", "inputPassword"}, "btnLogin"},
        {"RegistarScene",
         {"inputNome", "inputNickname", "inputEmail", "inputPassword", "inputConfirmPassword"},
         "btnRegistar"},
        {"ForgotPasswordScene", {"inputEmail"}, "btnEnviar"},
        {"PerfilScene",
         {"inputNome", "inputNickname", "inputPassword", "inputContacto", "inputMorada",
          "inputCodigoPostal", "inputCidade"},
         "btnGuardar"},
        {"ComprarTokensScene", {"inputNumeroTokens"}, "btnComprar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        LogIn();
        Open(c.scene);
        // Drops whatever focus the scene took on opening, so that the first forward step must land
        // on the first input.
        engine::Selectable::ClearFocus(World());
        engine::FormNavigation* form = engine::FormNavigation::Current(World());
        ASSERT_NE(form, nullptr);
        for (const std::string& name : c.inputs) {
            ASSERT_TRUE(form->MoveFocus(false));
            EXPECT_EQ(FocusedName(), name);
            auto* input = Widget<engine::InputField>(name);
            EXPECT_TRUE(input->IsEditing());
            input->TypeText("7");
        }
        for (const std::string& name : c.inputs) {
            const std::string& text = Widget<engine::InputField>(name)->GetText();
            // Only the last character is compared, so an input that already held text passes as
            // well.
            EXPECT_TRUE(!text.empty() && text.back() == '7') << name << ": " << text;
        }
        // Focus rests on the last input here, so one step forward wraps to the first and one back
        // returns. With the single input of ForgotPasswordScene both steps end on inputEmail.
        ASSERT_TRUE(form->MoveFocus(false));
        EXPECT_EQ(FocusedName(), c.inputs.front()) << "Tab wraps round";
        ASSERT_TRUE(form->MoveFocus(true));
        EXPECT_EQ(FocusedName(), c.inputs.back()) << "Shift+Tab goes back";

        int presses = 0;
        auto* button = Widget<engine::Button>(c.mainButton);
        button->onClick.AddListener([&] { ++presses; });
        EXPECT_TRUE(form->PressMainButton());
        EXPECT_EQ(presses, 1);
        // The listener captures presses by reference, so it must go before this round's counter
        // does.
        button->onClick.RemoveAllListeners();
    }
}

}  // namespace
