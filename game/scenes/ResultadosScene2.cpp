// The "ResultadosScene2" scene: one prize's ranking with its top block, the paged rows and the
// way back.
#include "engine/scene/World.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayout.h"
#include "game/results/ResultadoLinhaButton.h"
#include "game/results/ResultadosScene2Manager.h"
#include "game/scenes/ResultadosSceneParts.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"
#include "game/session/Acessibilidade.h"

namespace agente {
namespace {

// Builds the ranking page of one prize: a header line, a top block with picture, text and action,
// a scrolling list, a paging bar and a back button. BuildResultadosScene2 makes these once and
// stores them on a ResultadosScene2Manager, adding no listeners itself. Rows come from
// CriarLinhaRanking, passed as rowTemplate, which returns an empty row whose ResultadoLinhaButton
// holds the button, text and background.
constexpr float kMargem = 20;
constexpr float kAlturaLinha = 46;

// A ranking row: its background, a clear button over the whole row, and the label beside the
// button rather than inside it, so a row that opens nothing stays as legible as one that does.
// The label lies over the button and lets the pointer through to it.
engine::GameObject* CriarLinhaRanking(engine::GameObject* parent) {
    engine::RectTransform* rect = engine::UiBuilder::AddRect(parent, "Linha");
    engine::GameObject* row = &rect->GetGameObject();
    // As tall as its text needs (a line wraps at a large text size), at least the row's height.
    auto* pilha = row->AddComponent<engine::VerticalLayout>();
    pilha->padding = {14, 10, 6, 6};
    pilha->childAlignment = engine::Alignment::MiddleLeft;
    pilha->controlChildHeight = true;
    auto fora = [](engine::Component* c) {
        c->GetGameObject().AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    };
    engine::Panel* fundo = engine::UiBuilder::AddPanel(row, "Fundo", SceneStyle::kPainel);
    fora(fundo);
    engine::Button* b = engine::UiBuilder::AddButton(row, "Botao", "");
    fora(b);
    engine::RectTransform::Of(b->GetGameObject())->Stretch();
    if (auto* bg = b->GetGameObject().GetComponent<engine::Image>())
        bg->color = engine::Color::Clear();
    if (auto* vazio = b->Label()) b->GetWorld().Destroy(&vazio->GetGameObject());
    engine::Text* t = engine::UiBuilder::AddLabel(row, "Texto", "", 20, SceneStyle::kTexto);
    t->alignment = engine::Alignment::MiddleLeft;
    t->wrap = true;
    t->raycastTarget = false;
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
    SceneStyle::SetMinHeight(header->GetGameObject(), 64);
    m->txtHeader = header;
    engine::Text* aviso = SceneStyle::AddParagraph(col, "txtAviso", "", 24);
    aviso->color = {0.3f, 0.95f, 0.45f, 1};
    aviso->alignment = engine::Alignment::MiddleCenter;
    aviso->GetGameObject().SetActive(false);
    m->txtAviso = aviso;

    // The top block: the prize picture (a button to the prize's detail), its text and the action,
    // as tall as the text and the action need beside the picture, at least 200.
    engine::RectTransform* topo = SceneStyle::AddRow(col, "Topo", 200);
    engine::GameObject* t = &topo->GetGameObject();
    SceneStyle::SetMinHeight(*t, 200);
    auto* pilha = t->AddComponent<engine::VerticalLayout>();
    pilha->padding = {204, 14, 14, 14};
    pilha->spacing = 8;
    pilha->controlChildHeight = true;
    auto fora = [](engine::Component* c) {
        c->GetGameObject().AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    };
    fora(engine::UiBuilder::AddPanel(t, "FundoTopo", SceneStyle::kPainel));
    engine::Button* premio = engine::UiBuilder::AddButton(t, "btnPremioTopo", "");
    fora(premio);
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
    SceneStyle::SetMinHeight(info->GetGameObject(), 86);
    m->txtInfoTopo = info;
    engine::RectTransform* linhaAcao = SceneStyle::AddRow(t, "LinhaAcaoTopo", 64);
    engine::Button* acao =
        engine::UiBuilder::AddButton(&linhaAcao->GetGameObject(), "btnAcaoTopo", "Detalhes");
    if (auto* bg = acao->GetGameObject().GetComponent<engine::Image>())
        bg->color = SceneStyle::kAcento;
    if (auto* l = acao->Label()) {
        l->color = SceneStyle::kFundo;
        l->fontSize = 26;
        l->bold = true;
    }
    engine::RectTransform::Of(acao->GetGameObject())
        ->Place({1, 0.5f}, {0, 0}, {300, 64}, {1, 0.5f});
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
