// The "ConfiguracoesScene" scene: the player's accessibility settings — the text size, reduced
// motion and colour-blind-safe markers, each with a line saying what it changes — and the way
// back to the main menu.
#include "engine/scene/World.h"
#include "engine/ui/ToggleGroup.h"
#include "game/menu/ConfiguracoesManager.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"
#include "game/session/Acessibilidade.h"

namespace agente {
namespace {

// Lays out the settings screen from top to bottom and stores each control in a
// ConfiguracoesManager, which is created before them so that every toggle can be assigned as it is
// made. No toggle state is set and no setting is read here except the list of text sizes. The
// notes are plain soft-coloured paragraphs that the manager gets no handle to.
engine::Text* Nota(engine::GameObject* column, std::string name, std::string text) {
    engine::Text* t = SceneStyle::AddParagraph(column, std::move(name), std::move(text), 22);
    t->color = SceneStyle::kTextoSuave;
    return t;
}

}  // namespace

void BuildConfiguracoesScene(engine::World& world) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Configurações");
    engine::GameObject* col = screen.column;
    auto* m = world.CreateObject("ConfiguracoesManager")->AddComponent<ConfiguracoesManager>();

    SceneStyle::AddHeading(col, "txtAcessibilidade", "Acessibilidade");
    SceneStyle::AddCaption(col, "Tamanho do texto");
    engine::RectTransform* linha = SceneStyle::AddRow(col, "LinhaTamanhoTexto", 64);
    auto* grupo = linha->GetGameObject().AddComponent<engine::ToggleGroup>();
    const auto& tamanhos = Acessibilidade::kTamanhosTexto;
    // One toggle per entry of kTamanhosTexto, named and labelled from its value: an entry of 120
    // would give "toggleTexto120" and "120 %".
    for (size_t i = 0; i < tamanhos.size(); ++i) {
        const std::string percent = std::to_string(tamanhos[i]);
        engine::Toggle* t =
            SceneStyle::AddToggle(&linha->GetGameObject(), "toggleTexto" + percent, percent + " %");
        t->SetGroup(grupo);
        auto* r = engine::RectTransform::Of(t->GetGameObject());
        // Splits the row into equal shares by anchors: with four sizes, the second toggle would
        // span 0.25 to 0.5. The zero offsets below keep its edges exactly on those anchors.
        r->anchorMin = {float(i) / float(tamanhos.size()), 0};
        r->anchorMax = {float(i + 1) / float(tamanhos.size()), 1};
        r->SetOffsetMin({0, 0});
        r->SetOffsetMax({0, 0});
        // Index i must mean the same size here as in kTamanhosTexto, so toggleTamanho needs a slot
        // for every entry.
        m->toggleTamanho[i] = t;
    }
    Nota(col, "txtNotaTamanho", "O texto de todos os ecrãs passa a este tamanho.");

    // From here col is the next pane, so the statement order decides which pane a control lands
    // in.
    col = SceneStyle::NextPane(screen);
    m->toggleMovimentoReduzido =
        SceneStyle::AddToggle(col, "toggleMovimentoReduzido", "Movimento reduzido");
    Nota(col, "txtNotaMovimento",
         "A câmara segue a nave sem balançar; as nuvens e o sol ficam parados e não há confetes.");
    m->toggleMarcadores =
        SceneStyle::AddToggle(col, "toggleMarcadores", "Marcadores para daltonismo");
    Nota(col, "txtNotaMarcadores",
         "Respostas certas e erradas em azul e laranja, sempre com ✔ e ✘; no radar, a nave é "
         "um círculo e o OVNI um losango.");

    m->btnVoltar = SceneStyle::AddBottomButton(screen, "btnVoltar", "Voltar");
}

}  // namespace agente
