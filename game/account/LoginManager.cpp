// The login form, the attempt and the pending result at login.
#include "game/account/LoginManager.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RichText.h"
#include "engine/util/Text.h"
#include "game/account/EmailRule.h"
#include "game/account/LoginApiService.h"
#include "game/nav/SceneNames.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/NetworkFailureText.h"
#include "game/play/MissionDelivery.h"
#include "game/play/MissionEnd.h"
#include "game/play/MissionPersistence.h"
#include "game/session/SessionStore.h"

namespace agente {
namespace {

// Feedback colours: red marks errors, green marks progress and good news, and white is what
// LimparFeedback puts back together with the empty text.
constexpr engine::Color kVermelho{1, 0, 0};
constexpr engine::Color kVerde{0, 1, 0};
constexpr engine::Color kBranco{1, 1, 1};

// The owner of the pending result as the screens name it, escaped for the labels' markup.
std::string NomeDoDono(const MissionPersistence::Dono& dono) {
    // Only the stored nickname is escaped, since it is player text that ends up inside label
    // markup; the fallback is a fixed phrase that holds no markup.
    return engine::IsBlank(dono.nickname) ? std::string("outro agente")
                                          : engine::RichText::Escape(dono.nickname);
}

// Builds a phrase that continues the words "o resultado": the prize name in quotes when the device
// knows it, otherwise its number. With a blank name and idPremio 7 it gives "da missão n.º 7".
std::string MissaoDoPendente(const MissionPendingData& record,
                             const MissionPersistence::Dono& dono) {
    return engine::IsBlank(dono.nomePremio)
               ? "da missão n.º " + std::to_string(record.idPremio)
               : "da missão \"" + engine::RichText::Escape(dono.nomePremio) + "\"";
}

std::string TextoDe(const engine::Handle<engine::InputField>& field) {
    return field ? field->GetText() : std::string();
}

}  // namespace

void LoginManager::Start() {
    // Replacing the listeners, rather than adding one, keeps a press from also running whatever
    // was attached to the button before.
    if (btnLogin) btnLogin->onClick.ReplaceListeners([this] { Login(); });
    StartRoutine(InitLoginUI());
}

// Writes the default only while no choice is stored, so a stored 0 from a player who turned
// remember-me off survives later visits whatever the scene's default says.
void LoginManager::GarantirRememberMePorDefeito() {
    auto& prefs = Services().preferences;
    if (prefs.HasKey(SessionStore::kRememberMe)) return;
    prefs.SetInt(SessionStore::kRememberMe, rememberMeLigadoPorDefeito ? 1 : 0);
    prefs.SaveOrLog();
}

engine::Routine LoginManager::InitLoginUI() {
    co_await engine::NextFrame();
    // Here rather than when the object is created: the scene's settings (the default among them)
    // are in place only once its builder has run.
    GarantirRememberMePorDefeito();
    auto& prefs = Services().preferences;
    // A password remembered in the clear by an earlier installation moves first.
    SessionStore(Services().preferences).MigratePlainSavedPassword();

    // Must come after the default has been written above, otherwise a first visit would read 0 and
    // show the toggle off. Only the value 1 counts as on, for the toggle and for the prefilled
    // fields alike.
    int remember = prefs.GetInt(SessionStore::kRememberMe, 0);
    engine::Log::Info("rememberMe guardado = " + std::to_string(remember));
    if (toggleRememberMe) toggleRememberMe->SetIsOn(remember == 1);
    engine::Log::Info(std::string("toggleRememberMe.isOn final = ") +
                      (toggleRememberMe && toggleRememberMe->IsOn() ? "True" : "False"));

    if (remember == 1) {
        if (inputEmail) inputEmail->SetText(prefs.GetString(SessionStore::kSavedEmail, ""));
        if (inputPassword)
            inputPassword->SetText(SessionStore(Services().preferences).SavedPassword());
    }

    // Messages left for this scene are shown once: each is read, displayed and its key deleted, so
    // it does not return on the next visit. ReverterLoginPorMissaoPendente stores this one just
    // before it reloads the scene.
    std::string erro = prefs.GetString(SessionStore::kLoginPendingErrorMsg, "");
    if (!engine::IsBlank(erro)) {
        SetFeedbackErro(erro);
        prefs.DeleteKey(SessionStore::kLoginPendingErrorMsg);
        prefs.SaveOrLog();
    }
    // Both messages share one label, so if both keys are set this one replaces the error just
    // shown, and both keys are still deleted.
    std::string info = prefs.GetString(SessionStore::kLoginSuccessMsg, "");
    if (!engine::IsBlank(info)) {
        SetFeedbackInfo(info);
        prefs.DeleteKey(SessionStore::kLoginSuccessMsg);
        prefs.SaveOrLog();
    }
}

// Each check that fails shows its own message and returns before loginEmCurso is set, so the form
// stays usable. The order matters for the text shown: an empty email is reported as missing, not
// as invalid.
void LoginManager::Login() {
    if (loginEmCurso) return;
    LimparFeedback();
    std::string email(engine::Trim(TextoDe(inputEmail)));
    std::string password = TextoDe(inputPassword);

    if (engine::IsBlank(email)) {
        SetFeedbackErro("O email é obrigatório.");
        return;
    }
    if (!IsValidEmail(email)) {
        SetFeedbackErro("Email inválido.");
        return;
    }
    if (engine::IsBlank(password)) {
        SetFeedbackErro("Necessita de introduzir a password.");
        return;
    }
    // The previous session is dropped before the network check, so an attempt made offline also
    // ends it; an attempt stopped by the form checks above leaves it alone.
    LimparSessaoGuardada();
    if (!Services().reachability.IsReachable()) {
        SetFeedbackErro(kSemInternet);
        return;
    }
    // Set before the routine starts so that a second press returns at the top of Login. The flag
    // and the button stay locked until FinalizarProcessoLogin, including while the popup about
    // another player's result waits for an answer.
    loginEmCurso = true;
    if (btnLogin) btnLogin->interactable = false;
    StartRoutine(FazerLoginApi(std::move(email), std::move(password)));
}

// Takes the credentials by value because the routine outlives the Login call that started it, and
// it needs them again after the server has answered to store the remember-me choice.
engine::Routine LoginManager::FazerLoginApi(std::string email, std::string password) {
    SetFeedbackInfo("A validar login...");
    LoginApiService* api = LoginApiService::Instance(GetWorld());
    if (!api) {
        FinalizarProcessoLogin();
        SetFeedbackErro("Erro: LoginApiService não encontrado.");
        co_return;
    }
    // The holder receives the outcome through its callback, so it has to live in this routine
    // until the request has been awaited.
    ApiResultHolder<LoginResponse> holder;
    engine::Routine pedido = api->Login(email, password, holder.Callback());
    co_await pedido;
    if (!holder.finished) {
        FinalizarProcessoLogin();
        SetFeedbackErro("Erro no login.");
        co_return;
    }
    if (!holder.Succeeded()) {
        FinalizarProcessoLogin();
        std::string msg = holder.message;
        // The frame's text already says what failed; a device without network is told so.
        if (!Services().reachability.IsReachable()) msg = kSemInternet;
        SetFeedbackErro(msg);
        co_return;
    }
    // Success is decided by Succeeded(), not by the presence of a record, because a refused login
    // can bring one back too.
    const LoginResponse& resp = *holder.answer;
    // The session and the remember-me choice are stored only after the server accepted the login,
    // so mistyped credentials are not remembered. The session goes in before any pending result is
    // handled, and is cleared again if that result blocks the login.
    GuardarSessao(resp);
    GuardarRememberMe(email, password);
    LimparFeedback();

    // With a result waiting, this routine neither unlocks the form nor opens the next scene: the
    // delivery routine takes over both, and doing them here would leave the scene before the
    // result is settled.
    if (MissionPersistence::Load(Services().preferences).existeResultadoPendente) {
        engine::Routine envio = TentarEnviarResultadoPendenteAposLogin(resp);
        co_await envio;
        co_return;
    }
    FinalizarProcessoLogin();
    GetWorld().LoadScene(nomeSceneDepoisLogin);
}

// Nickname and email are each written under two keys that must stay equal, so change them as
// pairs. FazerLoginApi calls this for a fresh login, and DescartarResultadoDeOutro for one that
// had been waiting on the popup.
void LoginManager::GuardarSessao(const LoginResponse& resp) {
    auto& prefs = Services().preferences;
    prefs.SetInt(SessionStore::kIdUsuario, resp.id_usuario);
    prefs.SetString(SessionStore::kNome, resp.nome);
    prefs.SetString(SessionStore::kNicknameTitle, resp.nickname);
    prefs.SetString(SessionStore::kNickname, resp.nickname);
    prefs.SetString(SessionStore::kEmailTitle, resp.email);
    prefs.SetString(SessionStore::kEmail, resp.email);
    SessionStore(prefs).GuardarSaldo(resp.numero_tokens);
    prefs.SetInt(SessionStore::kSessaoAtiva, 1);
    SessionStore(prefs).SetAuthToken(resp.auth_token);
    // A login without an expiry removes the key instead of leaving it, so the new session cannot
    // inherit the date of an earlier one.
    if (engine::IsBlank(resp.sessao_expira_em))
        prefs.DeleteKey(SessionStore::kSessaoExpiraEm);
    else
        prefs.SetString(SessionStore::kSessaoExpiraEm, resp.sessao_expira_em);
    prefs.SaveOrLog();
    engine::Log::Info("Login OK -> id_usuario=" + std::to_string(resp.id_usuario));
    engine::Log::Info("Login OK -> nickname=" + resp.nickname);
    engine::Log::Info("Login OK -> numero_tokens=" + std::to_string(resp.numero_tokens));
    // The log says only whether a token arrived, never its value.
    engine::Log::Info(std::string("Login OK -> auth_token=") +
                      (engine::IsBlank(resp.auth_token) ? "(vazio)" : "[recebido]"));
}

// Without a toggle on the screen the scene's default decides. Choosing not to be remembered also
// deletes the email and password saved earlier, rather than just ignoring them.
void LoginManager::GuardarRememberMe(const std::string& email, const std::string& password) {
    bool remember = toggleRememberMe ? toggleRememberMe->IsOn() : rememberMeLigadoPorDefeito;
    auto& prefs = Services().preferences;
    prefs.SetInt(SessionStore::kRememberMe, remember ? 1 : 0);
    if (remember) {
        prefs.SetString(SessionStore::kSavedEmail, engine::Trim(email));
        SessionStore(Services().preferences).SetSavedPassword(password);
    } else {
        prefs.DeleteKey(SessionStore::kSavedEmail);
        SessionStore(Services().preferences).DeleteSavedPassword();
    }
    prefs.SaveOrLog();
}

void LoginManager::LimparSessaoGuardada() {
    SessionStore(Services().preferences).ClearSession();
}

void LoginManager::FinalizarProcessoLogin() {
    loginEmCurso = false;
    if (btnLogin) btnLogin->interactable = true;
}

void LoginManager::Logout() {
    SessionStore(Services().preferences).LocalLogoutKeepingRememberMe();
    GetWorld().LoadScene(SceneNames::kLoginScene);
}

// Without the feedback label the message is dropped silently; the flow that called this goes on
// the same way.
void LoginManager::SetFeedbackErro(const std::string& msg) {
    if (!txtFeedback) return;
    txtFeedback->SetText(msg);
    txtFeedback->color = kVermelho;
}

void LoginManager::SetFeedbackInfo(const std::string& msg) {
    if (!txtFeedback) return;
    txtFeedback->SetText(msg);
    txtFeedback->color = kVerde;
}

void LoginManager::LimparFeedback() {
    if (!txtFeedback) return;
    txtFeedback->SetText("");
    txtFeedback->color = kBranco;
}

bool LoginManager::IsValidEmail(const std::string& email) {
    return EmailRule::IsValidEmail(email);
}

// Owns its copy of the answer, since a login blocked by another player's result is moved into
// loginEmEspera and outlives this routine. It checks in turn that a record exists, that the login
// has a valid id and that the record belongs to that id, and only then sends.
engine::Routine LoginManager::TentarEnviarResultadoPendenteAposLogin(
    std::optional<LoginResponse> resp) {
    // The record is read again here instead of being passed in; if there is none, the login simply
    // ends as an ordinary one.
    MissionPendingData record = MissionPersistence::Load(Services().preferences);
    if (!record.existeResultadoPendente) {
        FinalizarProcessoLogin();
        GetWorld().LoadScene(nomeSceneDepoisLogin);
        co_return;
    }
    if (!resp || resp->id_usuario <= 0) {
        ReverterLoginPorMissaoPendente("Sessão inválida para atualizar missão pendente.");
        co_return;
    }
    // Only the player who owns the pending result can send it: anyone else waits for that
    // player, or discards it knowingly.
    if (!MissionDelivery::PertenceA(record, resp->id_usuario)) {
        // From here resp is moved from and must not be read. With the popup, the session
        // FazerLoginApi already stored is cleared while the player decides, and the form stays
        // locked. Without it, EsperarPeloDono refuses the login at once.
        loginEmEspera = std::move(resp);
        if (popupPendenteDeOutro) {
            LimparSessaoGuardada();
            confirmandoDescarte = false;
            MostrarPendenteDeOutro();
        } else {
            EsperarPeloDono();
        }
        co_return;
    }
    SetFeedbackInfo("A tentar atualizar resultado pendente...");
    MissionDelivery delivery(GetWorld());
    MissionDelivery::Delivery envio = delivery.Deliver(std::move(record));
    MissionDelivery::Result entrega = co_await envio;
    using Kept = MissionDelivery::Kept;
    switch (entrega.outcome) {
        case MissionDelivery::Outcome::Delivered:
            FinalizarProcessoLogin();
            delivery.AbrirResultados(entrega, kResultadoPendenteEnviado);
            co_return;
        case MissionDelivery::Outcome::Refused:
            // Sending it again cannot change the server's answer, and a record kept here would
            // block every other player's login on this device.
            ContinuarLoginComResultadoPendente(
                engine::IsBlank(entrega.message)
                    ? std::string(
                          "Login efetuado. O resultado pendente não foi aceite pelo servidor.")
                    : "Login efetuado. O resultado pendente não foi registado: " + entrega.message);
            co_return;
        case MissionDelivery::Outcome::Kept:
            break;
    }
    // Reached only when the record stayed on the device; the reason picks the message. Reasons
    // without a case of their own, and a lost login with no scene change under way, share the
    // general text below, which adds the delivery's message when there is one.
    switch (entrega.kept) {
        case Kept::LoginLost:
            // The guard's forced logout has already left the scene.
            if (GetWorld().LoadPending()) co_return;
            break;
        case Kept::Offline:
            ContinuarLoginComResultadoPendente(
                "Login efetuado. Sem internet para enviar o resultado pendente.");
            co_return;
        case Kept::NoClient:
            ContinuarLoginComResultadoPendente(
                "Login efetuado. O resultado pendente não pôde ser enviado agora.");
            co_return;
        default:
            break;
    }
    if (engine::IsBlank(entrega.message))
        ContinuarLoginComResultadoPendente(
            "Login efetuado. O resultado pendente continua guardado localmente e será tentado "
            "novamente mais tarde.");
    else
        ContinuarLoginComResultadoPendente(
            "Login efetuado. O resultado pendente continua guardado localmente. " +
            entrega.message);
}

// Lets the login stand although the result was not delivered. The message goes to preferences
// rather than to the label, because this scene is about to be left and its label with it.
void LoginManager::ContinuarLoginComResultadoPendente(const std::string& msg) {
    FinalizarProcessoLogin();
    auto& prefs = Services().preferences;
    prefs.SetString(SessionStore::kLoginSuccessMsg,
                    engine::IsBlank(msg)
                        ? "Login efetuado. Existe um resultado pendente de envio que "
                          "será tentado novamente quando houver condições."
                        : msg);
    prefs.SaveOrLog();
    GetWorld().LoadScene(nomeSceneDepoisLogin);
}

// Undoes a login that was already accepted: the session is cleared, the reason is stored, and the
// login scene is loaded afresh, where InitLoginUI shows it in red. The text must be stored before
// the load for that scene to find it.
void LoginManager::ReverterLoginPorMissaoPendente(const std::string& msg) {
    LimparSessaoGuardada();
    FinalizarProcessoLogin();
    auto& prefs = Services().preferences;
    prefs.SetString(SessionStore::kLoginPendingErrorMsg,
                    engine::IsBlank(msg) ? kMissaoPendenteDeOutro : msg);
    prefs.SaveOrLog();
    GetWorld().LoadScene(SceneNames::kLoginScene);
}

// One popup serves two steps, chosen by confirmandoDescarte: first the question, then the
// confirmation naming what is lost, for example "8 respostas certas, 120 pontos". Owner and
// mission arrive already escaped, so they can sit inside the bold markup. The popup itself must
// exist, as it is used at the end without a check.
void LoginManager::MostrarPendenteDeOutro() {
    auto& prefs = Services().preferences;
    MissionPendingData record = MissionPersistence::Load(prefs);
    MissionPersistence::Dono dono = MissionPersistence::LerDono(prefs);
    std::string quem = NomeDoDono(dono);
    std::string missao = MissaoDoPendente(record, dono);
    std::string titulo, texto, esperar, descartar;
    if (!confirmandoDescarte) {
        titulo = "Resultado pendente de outro agente";
        texto = "Este dispositivo guarda o resultado " + missao + " de <b>" + quem +
                "</b>, ainda por enviar. Só " + quem +
                " o pode enviar, entrando com a sua conta neste dispositivo.";
        esperar = "Continuar à espera";
        descartar = "Descartar o resultado";
    } else {
        titulo = "Descartar o resultado?";
        texto = "O resultado " + missao + " de <b>" + quem + "</b> (" +
                std::to_string(record.respostasCertas) + " respostas certas, " +
                std::to_string(record.pontosAtuais) +
                " pontos) será apagado deste dispositivo sem ser enviado: não entra no ranking e "
                "a missão conta como jogada para " +
                quem + ". Não pode ser desfeito.";
        esperar = "Cancelar";
        descartar = "Descartar";
    }
    if (txtTituloPendenteDeOutro) txtTituloPendenteDeOutro->SetText(titulo);
    if (txtPendenteDeOutro) txtPendenteDeOutro->SetText(texto);
    // Pairs each button with its caption for the current step; a missing button, or one without a
    // label, is skipped.
    for (auto [botao, legenda] : {std::pair{btnEsperarPendente.Get(), &esperar},
                                  std::pair{btnDescartarPendente.Get(), &descartar}})
        if (engine::Text* rotulo = botao ? botao->Label() : nullptr) rotulo->SetText(*legenda);
    popupPendenteDeOutro->SetActive(true);
}

// Does nothing unless a login is waiting, so a repeated press is ignored. From the confirmation it
// only steps back to the first question; from the question it refuses the login and leaves the
// record for its owner.
void LoginManager::EsperarPeloDono() {
    if (!loginEmEspera) return;
    if (confirmandoDescarte) {
        confirmandoDescarte = false;
        MostrarPendenteDeOutro();
        return;
    }
    loginEmEspera.reset();
    if (popupPendenteDeOutro) popupPendenteDeOutro->SetActive(false);
    std::string quem = NomeDoDono(MissionPersistence::LerDono(Services().preferences));
    ReverterLoginPorMissaoPendente(std::string(kMissaoPendenteDeOutro) +
                                   " O resultado guardado é de " + quem +
                                   ": entrando com essa conta, é enviado.");
}

// Needs two presses: the first only switches the popup to the confirmation, the second discards
// the result and completes the waiting login.
void LoginManager::DescartarResultadoDeOutro() {
    if (!loginEmEspera) return;
    if (!confirmandoDescarte) {
        confirmandoDescarte = true;
        MostrarPendenteDeOutro();
        return;
    }
    auto& prefs = Services().preferences;
    // Read before the record is forgotten, so the log can still name whose result was dropped, for
    // which prize and by whom.
    MissionPendingData record = MissionPersistence::Load(prefs);
    engine::Log::Warning(
        "[LoginManager] Resultado pendente de id_usuario=" + std::to_string(record.idUsuario) +
        " (id_premio=" + std::to_string(record.idPremio) +
        ") descartado sem envio por id_usuario=" + std::to_string(loginEmEspera->id_usuario) + ".");
    MissionEnd::Forget(Services(), MissionEnd::Pending::Clear);
    // The session was cleared while the popup was open, so it is written again from the waiting
    // login, which may be reset only after this.
    GuardarSessao(*loginEmEspera);
    loginEmEspera.reset();
    confirmandoDescarte = false;
    if (popupPendenteDeOutro) popupPendenteDeOutro->SetActive(false);
    FinalizarProcessoLogin();
    GetWorld().LoadScene(nomeSceneDepoisLogin);
}

}  // namespace agente
