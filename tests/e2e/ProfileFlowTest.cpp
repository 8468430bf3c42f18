// The profile against agente-server: the demo account opens its profile, renames itself and sets
// a new password; the game logs it out to the login scene with the information message and the
// remembered email, and the new password then logs in to a menu that greets the new nickname.
#include "tests/e2e/MenuFlowSupport.h"

using namespace menuflow;

namespace {

using ProfileFlowTest = MenuFlow;

TEST_F(ProfileFlowTest, APasswordChangeLogsOutAndTheNewPasswordLogsIn) {
    LogInAndReachTheMenu(kDemoEmail, kDemoPassword);
    Click("btnPerfil");
    ASSERT_TRUE(WaitScene("PerfilScene"));
    ASSERT_TRUE(WaitLabel("txtEmail", kDemoEmail)) << Label("txtFeedback");
    EXPECT_EQ(Label("txtFeedback"), "");

    Type("inputNickname", "Agente Novo");
    Type("inputCodigoPostal", "1000-001");
    Type("inputPassword", "nova-password-77");
    // Without the current password nothing is sent; a wrong one is refused by the server and
    // the old password still holds.
    Click("btnGuardar");
    ASSERT_TRUE(WaitLabel("txtFeedback", "Indique a password atual para a mudar."));
    Type("inputPasswordAtual", "nao-e-esta-1");
    Click("btnGuardar");
    ASSERT_TRUE(WaitLabel("txtFeedback",
                          "Os dados do perfil foram guardados. A password não foi alterada: A "
                          "password atual não está correta."))
        << Label("txtFeedback");
    EXPECT_EQ(World().CurrentSceneName(), "PerfilScene");
    Type("inputPasswordAtual", kDemoPassword);
    Click("btnGuardar");
    ASSERT_TRUE(WaitScene("LoginScene")) << Label("txtFeedback");
    EXPECT_TRUE(WaitLabel("txtFeedback", "Password atualizada com sucesso. Faça login novamente."))
        << Label("txtFeedback");
    EXPECT_EQ(Widget<engine::InputField>("inputEmail")->GetText(), kDemoEmail);
    EXPECT_EQ(Widget<engine::InputField>("inputPassword")->GetText(), "");

    // The old password no longer opens the account; the new one does.
    Type("inputPassword", kDemoPassword);
    Click("btnLogin");
    std::string before = Label("txtFeedback");
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            std::string now = Label("txtFeedback");
            return now != before && now != "A validar login...";
        },
        20));
    EXPECT_EQ(World().CurrentSceneName(), "LoginScene");
    EXPECT_TRUE(Widget<engine::Button>("btnLogin")->interactable);
    LogInAndReachTheMenu(kDemoEmail, "nova-password-77");
    EXPECT_EQ(Label("txtWelcome"), "Bem-vindo, agente Agente Novo.");
}

}  // namespace
