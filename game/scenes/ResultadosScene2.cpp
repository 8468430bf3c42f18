// The "ResultadosScene2" scene: one prize's ranking with its top block, the paged rows and the
// way back.
#include "engine/scene/World.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiBuilder.h"
#include "game/results/ResultadoLinhaButton.h"
#include "game/results/ResultadosScene2Manager.h"
#include "game/scenes/ResultadosSceneParts.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"
#include "game/session/Acessibilidade.h"

namespace agente {
namespace {

constexpr float kMargem = 20;
constexpr float kAlturaLinha = 46;

// A ranking row: its background, a clear button over the whole row, and the label beside the
// button rather than inside it, so a row that opens nothing stays as legible as one that does.
// The label lies over the button and lets the pointer through to it.
engine::GameObject* CriarLinhaRanking(engine::GameObject* parent) {
    engine::RectTransform* rect = engine::UiBuilder::AddRect(parent, "Linha");
    engine::GameObject* row = &rect->GetGameObject();
    engine::Panel* fundo = engine::UiBuilder::AddPanel(row, "Fundo", SceneStyle::kPainel);
    engine::Button* b = engine::UiBuilder::AddButton(row, "Botao", "");
    engine::RectTransform::Of(b->GetGameObject())->Stretch();
    if (auto* bg = b->GetGameObject().GetComponent<engine::Image>())
        bg->color = engine::Color::Clear();
    if (auto* vazio = b->Label()) b->GetWorld().Destroy(&vazio->GetGameObject());
    engine::Text* t = engine::UiBuilder::AddLabel(row, "Texto", "", 20, SceneStyle::kTexto);
    t->alignment = engine::Alignment::MiddleLeft;
    t->wrap = true;
    t->raycastTarget = false;
    engine::RectTransform::Of(t->GetGameObject())->Stretch(14, 0, 10, 0);
    auto* linha = row->AddComponent<ResultadoLinhaButton>();
    linha->button = b;
    linha->texto = t;
    linha->fundo = fundo;
    return row;
}

}  // namespace

void BuildResultadosScene2(engine::World& world) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Resultados");
    engine::GameObject* col = screen.column;
    SceneStyle::SetColumnMargin(screen, kMargem);

    auto* m =
        world.CreateObject("ResultadosScene2Manager")->AddComponent<ResultadosScene2Manager>();
    m->txtTitulo = screen.title;
    m->rowWidth = 720 - 2 * kMargem;
    m->rowHeight = kAlturaLinha;
    m->corFundoMeuUser = engine::Color{0.05f, 0.30f, 0.12f, 1};

    engine::Text* header = SceneStyle::AddParagraph(col, "txtHeader", "", 22);
    header->color = SceneStyle::kTextoSuave;
    header->alignment = engine::Alignment::MiddleCenter;
    SceneStyle::SetHeight(header->GetGameObject(), 64);
    m->txtHeader = header;
    engine::Text* aviso = SceneStyle::AddParagraph(col, "txtAviso", "", 24);
    aviso->color = {0.3f, 0.95f, 0.45f, 1};
    aviso->alignment = engine::Alignment::MiddleCenter;
    aviso->GetGameObject().SetActive(false);
    m->txtAviso = aviso;

    // The top block: the prize picture (a button to the prize's detail), its text and the action.
    engine::RectTransform* topo = SceneStyle::AddRow(col, "Topo", 200);
    engine::GameObject* t = &topo->GetGameObject();
    engine::UiBuilder::AddPanel(t, "FundoTopo", SceneStyle::kPainel);
    engine::Button* premio = engine::UiBuilder::AddButton(t, "btnPremioTopo", "");
    engine::RectTransform::Of(premio->GetGameObject())
        ->Place({0, 0.5f}, {14, 0}, {172, 172}, {0, 0.5f});
    if (auto* img = premio->GetGameObject().GetComponent<engine::Image>()) {
        img->color = engine::Color::White();
        m->imgPremioTopo = img;
    }
    m->placeholderPremioTopo = engine::Picture::Solid("premio_placeholder", 4, 4, 48, 59, 107);
    m->btnPremioTopo = premio;
    engine::Text* info = engine::UiBuilder::AddLabel(t, "txtInfoTopo", "", 24, SceneStyle::kTexto);
    info->wrap = true;
    engine::RectTransform::Of(info->GetGameObject())->Stretch(204, 86, 14, 14);
    m->txtInfoTopo = info;
    engine::Button* acao = engine::UiBuilder::AddButton(t, "btnAcaoTopo", "Detalhes");
    if (auto* bg = acao->GetGameObject().GetComponent<engine::Image>())
        bg->color = SceneStyle::kAcento;
    if (auto* l = acao->Label()) {
        l->color = SceneStyle::kFundo;
        l->fontSize = 26;
        l->bold = true;
    }
    engine::RectTransform::Of(acao->GetGameObject())->Place({1, 0}, {-14, 14}, {300, 64}, {1, 0});
    m->btnAcaoTopo = acao;
    m->estiloAcaoTopo = ResultadosSceneParts::EstiloAcao(acao);

    // The ranking: under the prize in a portrait window, beside it in a landscape one.
    col = SceneStyle::NextPane(screen);
    engine::ScrollView* lista = ResultadosSceneParts::AddLista(col, "Scroll", 240, 6);
    m->scrollView = lista;
    m->content = lista->content;
    m->rowTemplate = CriarLinhaRanking;

    ResultadosSceneParts::AddPaginacao(col, m->paginacao);
    m->btnVoltar = SceneStyle::AddBottomButton(screen, "btnVoltar", "Voltar");
    ResultadosSceneParts::AddDialogoReivindicacao(screen.root);
    // Reduced motion: a won prize is told without a shower of pieces.
    if (!Acessibilidade(world.Services().preferences).MovimentoReduzido()) {
        engine::RectTransform* confetes = engine::UiBuilder::AddRect(screen.root, "Celebracao");
        confetes->Stretch();
        m->celebracao = confetes->GetGameObject().AddComponent<engine::ConfettiBurst>();
        m->celebracao->Prepare(60);
    }
}

}  // namespace agente
