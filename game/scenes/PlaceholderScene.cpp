// The placeholder scene.
#include "game/scenes/PlaceholderScene.h"

#include "game/scenes/SceneStyle.h"

namespace agente {

// Builds a column with one notice and a back button whose click loads backScene in the same world.
void BuildPlaceholderScene(engine::World& world, const std::string& sceneName,
                           const std::string& backScene) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, sceneName);
    SceneStyle::AddParagraph(screen.column, "txtInfo", "Este ecrã ainda não está disponível.");
    engine::Button* back = SceneStyle::AddSecondaryButton(screen.column, "btnVoltar", "Voltar");
    engine::World* w = &world;
    // backScene is copied into the listener because the click comes after this function returns,
    // when the caller's string may be gone.
    back->onClick.AddListener([w, backScene] { w->LoadScene(backScene); });
}

}  // namespace agente
