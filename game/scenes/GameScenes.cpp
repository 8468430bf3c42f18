// The scene table.
#include "game/scenes/GameScenes.h"

#include "engine/core/Platform.h"
#include "engine/image/ImageDecoder.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
#include "game/account/TermosTexto.h"
#include "game/missions/JogarSceneManager.h"
#include "game/net/ServerConfig.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void DeclareGameSettings() {
    ServerConfig::DeclareSettings();
    engine::HttpClient::DeclareSettings();
    engine::ImageDecoder::DeclareSettings();
    JogarSceneManager::DeclareSettings();
    engine::Platform::DeclareSettings();
    TermosTexto::DeclareSettings();
}

void RegisterGameScenes(engine::World& world) {
    world.RegisterScene(kBootSceneName, BuildBootScene);
    world.RegisterScene("LoginScene", BuildLoginScene);
    world.RegisterScene("RegistarScene", BuildRegistarScene);
    world.RegisterScene("TermosScene", BuildTermosScene);
    world.RegisterScene("ForgotPasswordScene", BuildForgotPasswordScene);
    world.RegisterScene("MainMenuScene", BuildMainMenuScene);
    world.RegisterScene("PerfilScene", BuildPerfilScene);
    world.RegisterScene("ComprarTokensScene", BuildComprarTokensScene);
    world.RegisterScene("JogarScene", BuildJogarScene);
    world.RegisterScene("RegrasScene", BuildRegrasScene);
    world.RegisterScene("DetalhesPremioScene", BuildDetalhesPremioScene);
    world.RegisterScene("SampleScene", BuildSampleScene);
    world.RegisterScene("ResultadosScene", BuildResultadosScene);
    world.RegisterScene("ResultadosScene2", BuildResultadosScene2);
    world.RegisterScene("DetalheResultadoScene", BuildDetalheResultadoScene);
}

}  // namespace agente
