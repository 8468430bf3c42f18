// The scene table.
#include "game/scenes/GameScenes.h"

#include "engine/core/Platform.h"
#include "engine/image/ImageDecoder.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
#include "game/account/TermosTexto.h"
#include "game/missions/JogarSceneManager.h"
#include "game/nav/SceneNames.h"
#include "game/net/CorpoParaLog.h"
#include "game/net/ServerConfig.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

// Holds the program's two start-up tables. One passes a single Settings object to each part that
// has settings, so every part declares its own; the other ties scene names to the functions that
// build them. Neither keeps state of its own: the results live in the Settings and the World
// passed in. A part whose settings are not declared through the first table is unknown when the
// settings file is read.
void DeclareGameSettings(engine::Settings& settings) {
    ServerConfig::DeclareSettings(settings);
    CorpoParaLog::DeclareSettings(settings);
    engine::HttpClient::DeclareSettings(settings);
    engine::ImageDecoder::DeclareSettings(settings);
    JogarSceneManager::DeclareSettings(settings);
    engine::Platform::DeclareSettings(settings);
    TermosTexto::DeclareSettings(settings);
}

// The builders are handed over as function pointers and none is called here. A new scene needs its
// name, its builder and a line in this table.
void RegisterGameScenes(engine::World& world) {
    world.RegisterScene(kBootSceneName, BuildBootScene);
    world.RegisterScene(SceneNames::kLoginScene, BuildLoginScene);
    world.RegisterScene(SceneNames::kRegistarScene, BuildRegistarScene);
    world.RegisterScene(SceneNames::kTermosScene, BuildTermosScene);
    world.RegisterScene(SceneNames::kForgotPasswordScene, BuildForgotPasswordScene);
    world.RegisterScene(SceneNames::kMainMenuScene, BuildMainMenuScene);
    world.RegisterScene(SceneNames::kPerfilScene, BuildPerfilScene);
    world.RegisterScene(SceneNames::kComprarTokensScene, BuildComprarTokensScene);
    world.RegisterScene(SceneNames::kJogarScene, BuildJogarScene);
    world.RegisterScene(SceneNames::kRegrasScene, BuildRegrasScene);
    world.RegisterScene(SceneNames::kDetalhesPremioScene, BuildDetalhesPremioScene);
    world.RegisterScene(SceneNames::kSampleScene, BuildSampleScene);
    world.RegisterScene(SceneNames::kResultadosScene, BuildResultadosScene);
    // A separate scene with its own builder, not a second name for the one above.
    world.RegisterScene(SceneNames::kResultadosScene2, BuildResultadosScene2);
    world.RegisterScene(SceneNames::kDetalheResultadoScene, BuildDetalheResultadoScene);
    world.RegisterScene(SceneNames::kConfiguracoesScene, BuildConfiguracoesScene);
}

}  // namespace agente
