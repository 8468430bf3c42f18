// The main menu's controller: greets the player, shows the token balance, loads the app
// configuration (its public message, and maintenance, which logs the player out), leads to the
// other screens and logs out (on the server when a token is stored, then locally).
#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace agente {

class MainMenuManager : public engine::Component {
public:
    engine::Handle<engine::Text> txtWelcome;
    engine::Handle<engine::Text> txtTokens;
    engine::Handle<engine::Text> txtMensagem;
    std::string configuracaoUrl;
    bool logoutEmCurso = false;
    bool configuracaoEmCurso = false;

    MainMenuManager();

    // The screens it leads to; a press during a logout is ignored.
    void Jogar();
    void Resultados();
    void Perfil();
    void ComprarTokens();
    // The player's settings (text size, motion, markers).
    void Configuracoes();
    // Starts FazerLogout unless a logout is under way.
    void Logout();
    // The menu's local logout: the session keys go; the remembered email and password stay only
    // with remember-me on. Saves.
    void LimparSessaoLocal();

    // The greeting and balance texts, with their markup.
    static std::string TextoBoasVindas(const std::string& nickname);

    static constexpr const char* kManutencaoMsg = "Servidor em manutenção.";
    static constexpr const char* kTerminarSessaoMsg = "A terminar sessão...";

protected:
    void Start() override;

private:
    engine::Routine CarregarConfiguracaoApp();
    engine::Routine FazerLogout();
    void Abrir(const char* scene);
};

}  // namespace agente
