// The results scenes' paging bar and lists.
#include "game/scenes/ResultadosSceneParts.h"

#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayout.h"
#include "game/results/ReivindicacaoDialogo.h"
#include "game/scenes/SceneStyle.h"

namespace agente {
namespace {

// Builds one paging button in the shared look. `x` is its offset from the middle of the row, so a
// negative value puts it on the left. The image and the label are each styled only if present.
engine::Button* BotaoPagina(engine::GameObject* row, std::string name, std::string label, float x) {
    engine::Button* b = engine::UiBuilder::AddButton(row, std::move(name), std::move(label));
    if (auto* bg = b->GetGameObject().GetComponent<engine::Image>())
        bg->color = SceneStyle::kBotaoSecundario;
    if (auto* t = b->Label()) {
        t->color = SceneStyle::kAcento;
        t->fontSize = 30;
        t->bold = true;
        t->alignment = engine::Alignment::MiddleCenter;
    }
    engine::RectTransform::Of(b->GetGameObject())->Place({0.5f, 0.5f}, {x, 0}, {84, 64});
    return b;
}

}  // namespace

// The offsets mirror each other around the dropdown at 0. Neighbouring buttons sit 95 apart and
// are 84 wide, which leaves a gap of 11, and their height of 64 fits the row's 68.
void ResultadosSceneParts::AddPaginacao(engine::GameObject* column, ResultadosPaginacao& p) {
    engine::RectTransform* row = SceneStyle::AddRow(column, "Paginacao", 68);
    engine::GameObject* r = &row->GetGameObject();
    p.btnPrimeira = BotaoPagina(r, "btnPrimeiraPagina", "«", -250);
    p.btnAnterior = BotaoPagina(r, "btnPaginaAnterior", "<", -155);
    p.btnProxima = BotaoPagina(r, "btnProximaPagina", ">", 155);
    p.btnUltima = BotaoPagina(r, "btnUltimaPagina", "»", 250);
    // Created with no options; the page entries have to be added later through the handle in `p`.
    engine::Dropdown* d = engine::UiBuilder::AddDropdown(r, "dropdownPaginas", {});
    d->fontSize = 26;
    engine::RectTransform::Of(d->GetGameObject())->Place({0.5f, 0.5f}, {0, 0}, {180, 64});
    p.dropdownPaginas = d;
}

engine::ScrollView* ResultadosSceneParts::AddLista(engine::GameObject* column, std::string name,
                                                   float height, float spacing) {
    engine::ScrollView* view = engine::UiBuilder::AddScrollView(column, std::move(name));
    SceneStyle::SetHeight(view->GetGameObject(), height);
    // Lets the list grow beyond `height` into spare room. The result is used unchecked, so the
    // view must already have a LayoutElement here.
    view->GetGameObject().GetComponent<engine::LayoutElement>()->flexibleHeight = 1;
    // Without a VerticalLayout on the content, `spacing` has no effect.
    if (auto* layout = view->content->GetGameObject().GetComponent<engine::VerticalLayout>()) {
        layout->spacing = spacing;
        layout->controlChildHeight = true;
    }
    return view;
}

ResultadoBotaoEstilo ResultadosSceneParts::EstiloAcao(engine::Button* botao) {
    // A null button skips only this tint; the colours are still returned. White multiplies the
    // fill by 1, leaving it unchanged.
    if (botao) botao->colors.disabled = engine::Color{1, 1, 1, 1};
    return {SceneStyle::kAcento, SceneStyle::kFundo, engine::Color{0.11f, 0.55f, 0.24f, 1},
            SceneStyle::kTexto};
}

// The component sits on `root`, not on the popup it controls, so hiding the popup leaves it
// active.
void ResultadosSceneParts::AddDialogoReivindicacao(engine::GameObject* root) {
    auto* d = root->AddComponent<ReivindicacaoDialogo>();
    engine::GameObject* coluna = nullptr;
    // Fills in `coluna`, which is null until then, so this must precede every widget added below.
    d->popup = SceneStyle::AddPopup(root, "PopupReivindicar", &coluna);
    d->txtTitulo = SceneStyle::AddHeading(coluna, "txtTituloReivindicar", "");
    d->txtTitulo->alignment = engine::Alignment::MiddleCenter;
    d->txtTexto = SceneStyle::AddParagraph(coluna, "txtReivindicar", "");
    d->btnConfirmar =
        SceneStyle::AddPrimaryButton(coluna, "btnConfirmarReivindicar", "Reivindicar");
    d->btnCancelar = SceneStyle::AddSecondaryButton(coluna, "btnCancelarReivindicar", "Cancelar");
}

}  // namespace agente
