// The "TermosScene" scene: the terms text in a scrolling label and a way back to the form, wired
// to TermosManager.
#include "engine/scene/World.h"
#include "game/account/TermosManager.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {

void BuildTermosScene(engine::World& world) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Termos e condições", true);
    // Lines of a comfortable length in a landscape window.
    SceneStyle::SetLandscapeColumnWidth(screen, 1060);
    auto* m = world.CreateObject("TermosManager")->AddComponent<TermosManager>();
    m->txtTermosConteudo = SceneStyle::AddParagraph(screen.column, "txtTermosConteudo", "", 24);
    // TermosManager binds the button to its way back.
    m->btnVoltar = SceneStyle::AddBottomButton(screen, "btnVoltar", "Voltar");
}

}  // namespace agente
