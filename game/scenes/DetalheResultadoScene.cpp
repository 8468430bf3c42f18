// The "DetalheResultadoScene" scene: one result's summary and its questions, scrolling, and the
// way back to the ranking.
#include "engine/scene/World.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayout.h"
#include "game/results/DetalheResultadoSceneManager.h"
#include "game/scenes/ResultadosSceneParts.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {

void BuildDetalheResultadoScene(engine::World& world) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Perguntas da missão");
    SceneStyle::SetLandscapeColumnWidth(screen, 0);
    engine::GameObject* col = screen.column;
    SceneStyle::SetColumnMargin(screen, 30);

    auto* m = world.CreateObject("DetalheResultadoSceneManager")
                  ->AddComponent<DetalheResultadoSceneManager>();
    m->txtTitulo = screen.title;
    engine::Text* resumo = SceneStyle::AddParagraph(col, "txtResumo", "", 22);
    resumo->color = SceneStyle::kTextoSuave;
    SceneStyle::SetHeight(resumo->GetGameObject(), 120);
    m->txtResumo = resumo;

    engine::ScrollView* lista = ResultadosSceneParts::AddLista(col, "Scroll", 300, 14);
    // The questions two to a row across a landscape window.
    auto* blocos = lista->content->GetGameObject().GetComponent<engine::VerticalLayout>();
    SceneStyle::OnShape(screen, [blocos](bool paisagem) { blocos->columns = paisagem ? 2 : 1; });
    m->scrollView = lista;
    m->content = lista->content;
    m->btnVoltar = SceneStyle::AddBottomButton(screen, "btnVoltar", "Voltar");
}

}  // namespace agente
