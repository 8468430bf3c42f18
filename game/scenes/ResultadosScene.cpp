// The "ResultadosScene" scene: the player's prizes with results, one card each, a page at a
// time, and the way back to the main menu.
#include "engine/scene/World.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayout.h"
#include "game/results/ResultadoPremioCardUI.h"
#include "game/results/ResultadosSceneManager.h"
#include "game/scenes/ResultadosSceneParts.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {
namespace {

// Lays out the results page and supplies the recipe for its cards. BuildResultadosScene creates
// the manager, wires the title, info line, list, paging and back button into it, and hands it
// CriarCard as a function, so no card is built here. CriarCard stacks the text and the action row
// in a vertical layout, keeps the background and picture out of that stack, and stores the parts
// in the card's ResultadoPremioCardUI.
constexpr float kAlturaCard = 216;

// A prize card: the picture opens the ranking, the text beside it, the action button under it.
// The card is as tall as its text and button need beside the picture, at least kAlturaCard.
engine::GameObject* CriarCard(engine::GameObject* parent) {
    engine::RectTransform* root = engine::UiBuilder::AddRect(parent, "CardPremio");
    engine::GameObject* card = &root->GetGameObject();
    SceneStyle::SetMinHeight(*card, kAlturaCard);
    auto* pilha = card->AddComponent<engine::VerticalLayout>();
    // The first value keeps the text clear of the picture, which starts at 14 and is 188 wide: it
    // ends at 202, leaving a gap of 16 before 218. Change the two together.
    pilha->padding = {218, 14, 12, 14};
    pilha->spacing = 10;
    pilha->controlChildHeight = true;
    // Takes an object out of the stack. Without it the background and the picture button would be
    // laid out as rows above the text.
    auto fora = [](engine::Component* c) {
        c->GetGameObject().AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    };
    fora(engine::UiBuilder::AddPanel(card, "Fundo", SceneStyle::kPainel));

    engine::Button* principal = engine::UiBuilder::AddButton(card, "btnPrincipal", "");
    fora(principal);
    // Anchored to the middle of the left edge, so the picture stays centred when long text makes
    // the card taller. At the minimum height of 216 it has 14 above and below.
    engine::RectTransform::Of(principal->GetGameObject())
        ->Place({0, 0.5f}, {14, 0}, {188, 188}, {0, 0.5f});
    // The prize picture is drawn by the button's own image, so there is no separate picture
    // object.
    engine::Image* img = principal->GetGameObject().GetComponent<engine::Image>();

    engine::Text* info = engine::UiBuilder::AddLabel(card, "txtInfo", "", 22, SceneStyle::kTexto);
    info->wrap = true;
    // With the spacing of 10 and the row of 60 this makes 180 before padding, within the card's
    // minimum of 216.
    SceneStyle::SetMinHeight(info->GetGameObject(), 110);

    engine::RectTransform* linha = SceneStyle::AddRow(card, "LinhaAcao", 60);
    engine::Button* detalhes =
        engine::UiBuilder::AddButton(&linha->GetGameObject(), "btnDetalhes", "Detalhes");
    if (auto* bg = detalhes->GetGameObject().GetComponent<engine::Image>())
        bg->color = SceneStyle::kAcento;
    if (auto* l = detalhes->Label()) {
        l->color = SceneStyle::kFundo;
        l->fontSize = 26;
        l->bold = true;
    }
    engine::RectTransform::Of(detalhes->GetGameObject())
        ->Place({1, 0.5f}, {0, 0}, {280, 60}, {1, 0.5f});

    auto* ui = card->AddComponent<ResultadoPremioCardUI>();
    ui->btnPrincipal = principal;
    ui->btnDetalhes = detalhes;
    ui->estiloBotao = ResultadosSceneParts::EstiloAcao(detalhes);
    ui->txtInfo = info;
    ui->imgPremio = img;
    ui->placeholderPremio = engine::Picture::Solid("premio_placeholder", 4, 4, 48, 59, 107);
    return card;
}

}  // namespace

void BuildResultadosScene(engine::World& world) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Resultados");
    SceneStyle::SetLandscapeColumnWidth(screen, 0);
    engine::GameObject* col = screen.column;
    SceneStyle::SetColumnMargin(screen, 30);

    auto* m = world.CreateObject("ResultadosSceneManager")->AddComponent<ResultadosSceneManager>();
    m->txtTitulo = screen.title;
    engine::Text* info = SceneStyle::AddParagraph(col, "txtInfo", "", 24);
    info->color = SceneStyle::kTextoSuave;
    info->alignment = engine::Alignment::MiddleCenter;
    SceneStyle::SetMinHeight(info->GetGameObject(), 44);
    m->txtInfo = info;

    engine::ScrollView* lista = ResultadosSceneParts::AddLista(col, "Scroll", 300, 14);
    // Two cards to a row across a landscape window.
    auto* cartoes = lista->content->GetGameObject().GetComponent<engine::VerticalLayout>();
    // The layout pointer is used unchecked at each change of shape, so the list's content must
    // have a VerticalLayout and keep it.
    SceneStyle::OnShape(screen, [cartoes](bool paisagem) { cartoes->columns = paisagem ? 2 : 1; });
    m->scrollView = lista;
    m->content = lista->content;
    // Each call builds a fresh card under the parent it is given.
    m->cardTemplate = CriarCard;

    ResultadosSceneParts::AddPaginacao(col, m->paginacao);
    m->btnVoltar = SceneStyle::AddBottomButton(screen, "btnVoltar", "Voltar");
    // Placed under the root, not the column, so it takes no space among the list and paging
    // controls.
    ResultadosSceneParts::AddDialogoReivindicacao(screen.root);
}

}  // namespace agente
