// The "MainMenuScene" scene: the greeting, the balance, the server's public message, the four
// screens it leads to, logout, the music button and the exit popup.
#include "engine/scene/World.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MusicToggleButtonUI.h"
#include "game/scenes/ExitPopupBuilder.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {

void BuildMainMenuScene(engine::World& world) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Menu Principal");
    engine::GameObject* col = screen.column;

    engine::Text* welcome = SceneStyle::AddHeading(col, "txtWelcome", "Bem-vindo, agente.");
    welcome->alignment = engine::Alignment::MiddleCenter;
    welcome->fontSize = 32;
    // The nickname is drawn in the accent yellow of its markup: the rest of the greeting is white
    // so that it stands apart.
    welcome->color = SceneStyle::kTexto;
    engine::Text* tokens = SceneStyle::AddParagraph(col, "txtTokens", "", 30);
    tokens->alignment = engine::Alignment::MiddleCenter;
    engine::Text* mensagem = SceneStyle::AddParagraph(col, "txtMensagem", "", 24);
    mensagem->alignment = engine::Alignment::MiddleCenter;
    SceneStyle::AddSpace(col, 10);

    auto* menu = world.CreateObject("MainMenuManager")->AddComponent<MainMenuManager>();
    menu->txtWelcome = welcome;
    menu->txtTokens = tokens;
    menu->txtMensagem = mensagem;
    engine::Handle<MainMenuManager> m(menu);
    auto bind = [&m](engine::Button* b, void (MainMenuManager::*op)()) {
        b->onClick.AddListener([m, op] {
            if (auto* c = m.Get()) (c->*op)();
        });
    };
    bind(SceneStyle::AddPrimaryButton(col, "btnJogar", "Jogar"), &MainMenuManager::Jogar);
    // The other screens: under "Jogar" in a portrait window, beside the greeting in a landscape
    // one.
    col = SceneStyle::NextPane(screen);
    bind(SceneStyle::AddSecondaryButton(col, "btnResultados", "Resultados"),
         &MainMenuManager::Resultados);
    bind(SceneStyle::AddSecondaryButton(col, "btnPerfil", "Perfil"), &MainMenuManager::Perfil);
    bind(SceneStyle::AddSecondaryButton(col, "btnComprarTokens", "Comprar Tokens"),
         &MainMenuManager::ComprarTokens);
    bind(SceneStyle::AddSecondaryButton(col, "btnConfiguracoes", "Configurações"),
         &MainMenuManager::Configuracoes);
    bind(SceneStyle::AddSecondaryButton(col, "btnLogout", "Terminar sessão"),
         &MainMenuManager::Logout);

    MusicToggleButtonUI* music = MusicToggleButtonUI::AddTo(screen.root);
    engine::RectTransform::Of(music->GetGameObject())->Place({1, 1}, {-24, -24}, {84, 84}, {1, 1});
    // Last, so the popup lies over everything else.
    ExitPopupBuilder::AddTo(screen.root, col);
}

}  // namespace agente
