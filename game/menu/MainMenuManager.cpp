// The main menu.
#include "game/menu/MainMenuManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RichText.h"
#include "engine/util/Text.h"
#include "game/menu/ConfiguracaoApp.h"
#include "game/nav/SceneNames.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/LogoutApiService.h"
#include "game/session/SessionStore.h"

namespace agente {

MainMenuManager::MainMenuManager() : configuracaoUrl(ConfiguracaoApp::UrlPadrao()) {}

std::string MainMenuManager::TextoBoasVindas(const std::string& nickname) {
    if (engine::IsBlank(nickname)) return "Bem-vindo, agente.";
    return "Bem-vindo, agente <color=#FFD400>" + engine::RichText::Escape(nickname) + "</color>.";
}

void MainMenuManager::Start() {
    auto& prefs = Services().preferences;
    std::string nickname = prefs.GetString(SessionStore::kNicknameTitle, "");
    int saldo = SessionStore(prefs).Saldo();
    if (auto* t = txtWelcome.Get()) t->SetText(TextoBoasVindas(nickname));
    if (auto* t = txtTokens.Get()) t->SetText(SessionStore::TextoSaldo(saldo));
    if (auto* t = txtMensagem.Get()) t->SetText("");
    StartRoutine(CarregarConfiguracaoApp());
}

engine::Routine MainMenuManager::CarregarConfiguracaoApp() {
    if (configuracaoEmCurso) co_return;
    configuracaoEmCurso = true;
    bool manutencao = false;
    // Awaited as a named routine: no temporary of the call lives across the wait.
    engine::Routine pedido = ConfiguracaoApp::Carregar(
        GetWorld(), configuracaoUrl,
        {"[MainMenuManager] ", "Erro a interpretar JSON da configuração: "},
        [&](const ConfiguracaoAppResponse& config) {
            std::string mensagem(engine::Trim(config.mensagem_publica));
            // A logout the player asked for meanwhile keeps its line.
            if (auto* t = txtMensagem.Get(); t && !logoutEmCurso) {
                t->SetText(mensagem);
                t->color = engine::Color::Green();
            }
            manutencao = ConfiguracaoApp::EmManutencao(config);
        });
    co_await pedido;
    if (!manutencao) {
        configuracaoEmCurso = false;
        co_return;
    }
    // The server refuses play: its own notice is in the error colour, as every refusal.
    if (auto* t = txtMensagem.Get(); t && engine::IsBlank(t->GetText())) {
        t->SetText(kManutencaoMsg);
        t->color = engine::Color::Red();
    }
    auto& prefs = Services().preferences;
    prefs.SetString(SessionStore::kLoginPendingErrorMsg, kManutencaoMsg);
    prefs.SaveOrLog();
    engine::Routine logout = FazerLogout();
    co_await logout;
}

void MainMenuManager::Logout() {
    if (logoutEmCurso) return;
    // The other buttons wait for the logout (at most the request's time-out): the player is told.
    if (auto* t = txtMensagem.Get()) {
        t->SetText(kTerminarSessaoMsg);
        t->color = engine::Color::White();
    }
    StartRoutine(FazerLogout());
}

engine::Routine MainMenuManager::FazerLogout() {
    if (logoutEmCurso) co_return;
    logoutEmCurso = true;
    if (SessionStore(Services().preferences).HasAuthToken()) {
        ApiStatusHolder holder;
        if (LogoutApiService* service = LogoutApiService::GetOrCreateInstance(GetWorld())) {
            engine::Routine pedido = service->Logout(holder.Callback());
            co_await pedido;
        }
        // The server ended the session itself (the guard opened the login scene): nothing more.
        if (GetGameObject().Frozen()) co_return;
        if (!holder.finished)
            engine::Log::Warning("[MainMenuManager] Logout não terminou corretamente.");
        else if (holder.ok)
            engine::Log::Info("[MainMenuManager] Logout servidor OK: " + holder.message);
        else
            engine::Log::Warning("[MainMenuManager] Logout servidor falhou: " + holder.message);
    }
    LimparSessaoLocal();
    logoutEmCurso = false;
    GetWorld().LoadScene(SceneNames::kLoginScene);
}

void MainMenuManager::LimparSessaoLocal() {
    SessionStore(Services().preferences).LocalLogoutKeepingRememberMe();
}

void MainMenuManager::Abrir(const char* scene) {
    // A logout under way (the player's or the maintenance one) finishes first: leaving now would
    // abandon it and keep the session.
    if (logoutEmCurso) return;
    GetWorld().LoadScene(scene);
}

void MainMenuManager::Jogar() {
    Abrir(SceneNames::kJogarScene);
}
void MainMenuManager::Resultados() {
    Abrir(SceneNames::kResultadosScene);
}
void MainMenuManager::Perfil() {
    Abrir(SceneNames::kPerfilScene);
}
void MainMenuManager::ComprarTokens() {
    Abrir(SceneNames::kComprarTokensScene);
}

void MainMenuManager::Configuracoes() {
    Abrir(SceneNames::kConfiguracoesScene);
}

}  // namespace agente
