// The boot scene: the kept objects every later scene relies on (the placed server clients), a
// busy line that follows the checks, the installed version, and the error popup with its retry
// and exit buttons.
#include "engine/scene/World.h"
#include "game/account/BootSceneManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {

void BuildBootScene(engine::World& world) {
    CreateBootKeptObjects(world);
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Agente Orbital");
    SceneStyle::AddSpace(screen.column, 320);
    engine::Text* loader =
        SceneStyle::AddBusy(screen.column, "loader", "A preparar a base de operações...");
    engine::Text* versao = SceneStyle::AddFooter(screen.root, "txtVersao", "");

    engine::GameObject* popupColumn = nullptr;
    engine::GameObject* popup = SceneStyle::AddPopup(screen.root, "popupErro", &popupColumn);
    SceneStyle::AddHeading(popupColumn, "txtTituloErro", "Atenção, agente");
    engine::Text* mensagem = SceneStyle::AddParagraph(popupColumn, "txtMensagemErro", "");
    engine::Button* tentar =
        SceneStyle::AddPrimaryButton(popupColumn, "btnTentarNovamente", "Tentar novamente");
    engine::Button* entendi = SceneStyle::AddSecondaryButton(popupColumn, "btnEntendi", "Sair");

    auto* manager = world.CreateObject("BootSceneManager")->AddComponent<BootSceneManager>();
    manager->loader = &loader->GetGameObject();
    manager->popupErro = popup;
    manager->txtMensagemErro = mensagem;
    manager->txtVersao = versao;
    manager->btnEntendi = entendi;
    manager->btnTentarNovamente = tentar;
    manager->txtProgresso = loader;
}

}  // namespace agente
