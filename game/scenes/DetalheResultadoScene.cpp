// The "DetalheResultadoScene" scene: one result's summary and its questions, scrolling, the way
// back to the ranking, and the dialogue that reports a question.
#include "engine/scene/World.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayout.h"
#include "game/results/DetalheResultadoSceneManager.h"
#include "game/results/ReportePerguntaDialogo.h"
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
    SceneStyle::SetMinHeight(resumo->GetGameObject(), 60);
    m->txtResumo = resumo;

    engine::ScrollView* lista = ResultadosSceneParts::AddLista(col, "Scroll", 300, 14);
    // The questions two to a row across a landscape window.
    auto* blocos = lista->content->GetGameObject().GetComponent<engine::VerticalLayout>();
    SceneStyle::OnShape(screen, [blocos](bool paisagem) { blocos->columns = paisagem ? 2 : 1; });
    m->scrollView = lista;
    m->content = lista->content;
    m->btnVoltar = SceneStyle::AddBottomButton(screen, "btnVoltar", "Voltar");

    // The report of a question: the reason from the list, the answer, send and cancel.
    auto* reporte = screen.root->AddComponent<ReportePerguntaDialogo>();
    engine::GameObject* painel = nullptr;
    reporte->popup = SceneStyle::AddPopup(screen.root, "PopupReportar", &painel);
    reporte->txtTitulo = SceneStyle::AddHeading(painel, "txtTituloReportar", "Reportar a pergunta");
    reporte->txtTitulo->alignment = engine::Alignment::MiddleCenter;
    SceneStyle::AddCaption(painel, "O que está mal nesta pergunta?");
    reporte->dropdownMotivo = SceneStyle::AddDropdown(painel, "dropdownMotivo", {});
    reporte->txtFeedback = SceneStyle::AddFeedback(painel, "txtFeedbackReportar");
    reporte->btnEnviar = SceneStyle::AddPrimaryButton(painel, "btnEnviarReporte", "Enviar");
    reporte->btnCancelar = SceneStyle::AddSecondaryButton(painel, "btnCancelarReporte", "Cancelar");
    m->reporte = reporte;
}

}  // namespace agente
