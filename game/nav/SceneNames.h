// The name of every scene of the game, written once: the scene table registers its builders
// under these, and controllers ask for a scene by them. Below every other game folder.
#pragma once

namespace agente {

struct SceneNames {
    static constexpr const char* kBootScene = "BootScene";
    static constexpr const char* kLoginScene = "LoginScene";
    static constexpr const char* kRegistarScene = "RegistarScene";
    static constexpr const char* kTermosScene = "TermosScene";
    static constexpr const char* kForgotPasswordScene = "ForgotPasswordScene";
    static constexpr const char* kMainMenuScene = "MainMenuScene";
    static constexpr const char* kPerfilScene = "PerfilScene";
    static constexpr const char* kComprarTokensScene = "ComprarTokensScene";
    static constexpr const char* kJogarScene = "JogarScene";
    static constexpr const char* kRegrasScene = "RegrasScene";
    static constexpr const char* kDetalhesPremioScene = "DetalhesPremioScene";
    static constexpr const char* kSampleScene = "SampleScene";
    static constexpr const char* kResultadosScene = "ResultadosScene";
    static constexpr const char* kResultadosScene2 = "ResultadosScene2";
    static constexpr const char* kDetalheResultadoScene = "DetalheResultadoScene";
    static constexpr const char* kConfiguracoesScene = "ConfiguracoesScene";
};

}  // namespace agente
