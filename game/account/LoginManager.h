// The login scene's controller: the form (with the remembered credentials and the messages other
// scenes left), the login button's checks and attempt, the stored session and remember-me
// choice, and, before the main menu, the delivery of a result an earlier run could not send.
#pragma once
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/account/LoginResponse.h"
#include "game/nav/SceneNames.h"
#include "game/net/NetworkFailureText.h"

namespace agente {

class LoginManager : public engine::Component {
public:
    // Every screen element is optional; a missing field reads as empty text.
    engine::Handle<engine::InputField> inputEmail;
    engine::Handle<engine::InputField> inputPassword;
    engine::Handle<engine::Text> txtFeedback;
    engine::Handle<engine::Button> btnLogin;
    engine::Handle<engine::Toggle> toggleRememberMe;
    std::string nomeSceneDepoisLogin = SceneNames::kMainMenuScene;
    bool rememberMeLigadoPorDefeito = true;
    bool loginEmCurso = false;

    // What a login meets while a result of another player waits on the device: whose it is,
    // and the choice to keep waiting for that player or, after a confirmation that names what
    // is lost, to discard it and log in. Optional: without the popup the login is refused.
    engine::Handle<engine::GameObject> popupPendenteDeOutro;
    engine::Handle<engine::Text> txtTituloPendenteDeOutro;
    engine::Handle<engine::Text> txtPendenteDeOutro;
    engine::Handle<engine::Button> btnEsperarPendente;
    engine::Handle<engine::Button> btnDescartarPendente;
    bool confirmandoDescarte = false;

    // The login button.
    void Login();
    // The local logout: session keys cleared, remembered credentials kept only with
    // remember-me on, then the login scene.
    void Logout();

    void SetFeedbackErro(const std::string& msg);
    void SetFeedbackInfo(const std::string& msg);
    void LimparFeedback();
    static bool IsValidEmail(const std::string& email);

    void GarantirRememberMePorDefeito();
    engine::Routine InitLoginUI();
    engine::Routine FazerLoginApi(std::string email, std::string password);
    void GuardarSessao(const LoginResponse& resp);
    void GuardarRememberMe(const std::string& email, const std::string& password);
    void LimparSessaoGuardada();
    void FinalizarProcessoLogin();

    // Sends the pending result on the player's behalf after the login was stored, and ends the
    // attempt: the ranking when delivered, the main menu with a message when not, or the login
    // refused when the result belongs to someone else.
    engine::Routine TentarEnviarResultadoPendenteAposLogin(std::optional<LoginResponse> resp);
    void ContinuarLoginComResultadoPendente(const std::string& msg);
    void ReverterLoginPorMissaoPendente(const std::string& msg);
    // The popup's two buttons: "Continuar à espera" (the login is refused, the record stays) or
    // "Cancelar" back from the confirmation; "Descartar o resultado", then "Descartar" (the
    // record is forgotten and the waiting login goes on).
    void EsperarPeloDono();
    void DescartarResultadoDeOutro();

    static constexpr const char* kSemInternet = NetworkFailureText::kSemRede.data();
    static constexpr const char* kMissaoPendenteDeOutro =
        "Enquanto existir o registo de uma missão pendente, não conseguirá fazer login.";
    // Said by the ranking a login opens after it delivered the pending result.
    static constexpr const char* kResultadoPendenteEnviado = "O resultado pendente foi enviado.";

protected:
    void Start() override;

private:
    void MostrarPendenteDeOutro();
    // The login that waits for the player's choice on the popup; not stored meanwhile, so a
    // process that stops there leaves no session behind.
    std::optional<LoginResponse> loginEmEspera;
};

}  // namespace agente
