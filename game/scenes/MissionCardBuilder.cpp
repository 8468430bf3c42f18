// Builds one mission card and wires its controls into MissionCardUI.
#include "game/scenes/MissionCardBuilder.h"

#include <algorithm>
#include <memory>

#include "engine/scene/World.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/UiBuilder.h"
#include "game/missions/TextoAjustado.h"
#include "game/scenes/SceneStyle.h"

namespace agente {
namespace {

using engine::UiBuilder;
using engine::Vector2f;

// Builds a mission card in stages, so that a long list pays only for what is looked at. Add
// creates an empty shell of fixed size with a MissionCardUI and leaves a hook on it; running that
// hook calls AddConteudo, which draws the card, fills the component's widget fields and leaves a
// second hook for the confirmation panel. Until the first hook has run, this code has set no
// widget field such as btnAcao or conteudo. The free training flag is captured by both hooks and
// selects colours, the ribbon and the question's wording.
constexpr engine::Color kPainelTreino{0.047f, 0.196f, 0.259f};  // #0C3242
constexpr engine::Color kCianoTreino{0.431f, 0.906f, 1.0f};     // #6EE7FF

// Where the card's rows lie, from its top, for the run's text size `f`: at 1 the card's design
// (kAltura tall); larger text takes taller rows, the state and the countdown two lines each (they
// wrap beside the picture), and the card grows by what they take.
struct Medidas {
    float hTitulo, hLinha, hEstado, hInscritos, hMensagem, hRodape;
    float custo, inicio, fim, inscritos, mensagem, acao, altura, hConfirmacao;

    explicit Medidas(float f) {
        const bool maior = f > 1.01f;
        constexpr float kTitulo = 40, kAcao = 76;
        hTitulo = 70 * f;
        hLinha = 34 * f;
        hEstado = maior ? 2 * 30 * f : 34;
        hInscritos = 34 * f;
        hMensagem = 36 * f;
        hRodape = maior ? 2 * 24 * f * 1.2f + 10 : 56;
        custo = kTitulo + hTitulo + 2;
        inicio = custo + hLinha + 2;
        fim = inicio + hEstado;
        // Below the picture's frame (its bottom at 220) in any case.
        inscritos = std::max(fim + hEstado + 22, 238.0f);
        mensagem = inscritos + hInscritos;
        acao = mensagem + hMensagem + 18;
        altura = acao + kAcao + 22 + hRodape + 20;
        hConfirmacao = 160 * f;
    }
};

float Escala(const engine::GameObject* o) {
    const engine::World& world = o->GetWorld();
    return world.HasServices() ? engine::TextScale::Of(world.Services()) : 1.0f;
}

// Adds an empty text line whose top-left corner lies `left` and `top` units from the card's. The
// width is what remains of a 600-unit card after a right margin of 20: the default left of 236
// gives 344, and a left of 20 gives 560. The default clears the picture frame, which ends at 20 +
// 196 = 216, by another 20.
engine::Text* Line(engine::GameObject* card, const char* name, float top, int size,
                   float left = 236, float height = 34) {
    engine::Text* t = UiBuilder::AddLabel(card, name, "", size, SceneStyle::kTexto);
    engine::RectTransform::Of(t->GetGameObject())
        ->Place({0, 1}, {left, -top}, {600 - left - 20, height}, {0, 1});
    return t;
}

// Styles a button but does not position it; callers place it afterwards. A missing background or
// label is skipped, not treated as an error.
engine::Button* CardButton(engine::GameObject* parent, const char* name, const char* label,
                           engine::Color fill, engine::Color text, int fontSize) {
    engine::Button* b = UiBuilder::AddButton(parent, name, label);
    if (auto* bg = b->GetGameObject().GetComponent<engine::Image>()) bg->color = fill;
    if (auto* t = b->Label()) {
        t->color = text;
        t->fontSize = fontSize;
        t->bold = true;
    }
    return b;
}

// The placeholder shown while a prize has no picture: a dim square.
std::shared_ptr<const engine::Picture> Placeholder() {
    // A function-local static: the picture is made on the first call and then shared by all cards,
    // not made once per card.
    static std::shared_ptr<const engine::Picture> p =
        engine::Picture::Solid("placeholderPremio", 8, 8, 48, 58, 102);
    return p;
}

// The confirmation panel over the whole card, hidden, wired into `ui`.
void AddPainelConfirmacao(engine::GameObject* card, bool gratis, MissionCardUI& ui) {
    const Medidas m(Escala(card));
    engine::RectTransform* painel = UiBuilder::AddRect(card, "painelConfirmacaoAcao");
    painel->Stretch();
    engine::GameObject* p = &painel->GetGameObject();
    UiBuilder::AddPanel(p, "Fundo", engine::Color{0.02f, 0.03f, 0.08f, 0.94f});
    engine::Text* pergunta = UiBuilder::AddLabel(
        p, "txtConfirmacao",
        gratis ? "Quer começar já? A missão começa assim que confirmar."
               : "Confirma? A inscrição ou a entrada na missão não pode ser desfeita.",
        28, SceneStyle::kTexto);
    pergunta->wrap = true;
    pergunta->alignment = engine::Alignment::MiddleCenter;
    engine::RectTransform::Of(pergunta->GetGameObject())
        ->Place({0.5f, 1}, {0, -60}, {520, m.hConfirmacao}, {0.5f, 1});
    engine::Button* confirmar =
        CardButton(p, "btnConfirmarAcao", "Confirmar", SceneStyle::kAcento, SceneStyle::kFundo, 30);
    engine::RectTransform::Of(confirmar->GetGameObject())
        ->Place({0.5f, 0}, {0, 150}, {400, 80}, {0.5f, 0});
    engine::Button* cancelar = CardButton(p, "btnCancelarAcao", "Cancelar",
                                          SceneStyle::kBotaoSecundario, SceneStyle::kTexto, 28);
    engine::RectTransform::Of(cancelar->GetGameObject())
        ->Place({0.5f, 0}, {0, 50}, {400, 76}, {0.5f, 0});
    p->SetActive(false);

    ui.painelConfirmacaoAcao = p;
    ui.txtConfirmacao = pergunta;
    ui.btnConfirmarAcao = confirmar;
    ui.btnCancelarAcao = cancelar;
}

// What the card draws, under its object `root`, wired into `ui`.
void AddConteudo(engine::GameObject* root, bool gratis, MissionCardUI& ui) {
    engine::GameObject* card = nullptr;
    // Everything drawn sits in one child, which the list hides while the card is out of view.
    engine::RectTransform* conteudo = UiBuilder::AddRect(root, "Conteudo");
    conteudo->Stretch();
    card = &conteudo->GetGameObject();

    UiBuilder::AddPanel(card, "Fundo", gratis ? kPainelTreino : SceneStyle::kPainel);
    if (gratis) {
        // A cyan ribbon along the top marks the free training.
        engine::Panel* faixa = UiBuilder::AddPanel(card, "FaixaTreino", kCianoTreino);
        engine::RectTransform::Of(faixa->GetGameObject())->StretchTop(8, 18, 18);
        engine::Text* selo =
            UiBuilder::AddLabel(card, "txtSelo", "TREINO DIÁRIO", 18, kCianoTreino);
        selo->bold = true;
        selo->alignment = engine::Alignment::MiddleRight;
        engine::RectTransform::Of(selo->GetGameObject())
            ->Place({1, 1}, {-20, -14}, {220, 26}, {1, 1});
    }

    // The picture, in a frame of its own.
    engine::Panel* moldura = UiBuilder::AddPanel(card, "MolduraImagem", SceneStyle::kFundo);
    engine::RectTransform::Of(moldura->GetGameObject())
        ->Place({0, 1}, {20, -24}, {196, 196}, {0, 1});
    engine::Image* img = UiBuilder::AddImage(&moldura->GetGameObject(), "imgPremio", Placeholder());
    img->preserveAspect = true;
    engine::RectTransform::Of(img->GetGameObject())->Stretch(6, 6, 6, 6);

    const Medidas m(Escala(card));
    // A name of up to 100 characters shrinks, then is cut, within these two lines' box.
    engine::Text* titulo = Line(card, "txtNomePremio", 40, 28, 236, m.hTitulo);
    titulo->bold = true;
    TextoAjustado::Ajustar(*titulo, 28, 16);
    engine::Text* custo = Line(card, "txtCusto", m.custo, 24, 236, m.hLinha);
    engine::Text* inicio = Line(card, "txtInicio", m.inicio, 24, 236, m.hEstado);
    engine::Text* fim = Line(card, "txtFim", m.fim, 24, 236, m.hEstado);
    engine::Text* inscritos = Line(card, "txtInscritos", m.inscritos, 22, 20, m.hInscritos);
    inscritos->color = SceneStyle::kTextoSuave;
    engine::Text* mensagem = Line(card, "txtMensagem", m.mensagem, 24, 20, m.hMensagem);
    mensagem->alignment = engine::Alignment::MiddleCenter;
    mensagem->bold = true;

    engine::Button* acao = CardButton(
        card, "btnAcao", "", gratis ? kCianoTreino : SceneStyle::kAcento, SceneStyle::kFundo, 32);
    engine::RectTransform::Of(acao->GetGameObject())
        ->Place({0.5f, 1}, {0, -m.acao}, {560, 76}, {0.5f, 1});
    engine::Button* detalhes = CardButton(card, "btnDetalhes", "Detalhes",
                                          SceneStyle::kBotaoSecundario, SceneStyle::kTexto, 24);
    engine::RectTransform::Of(detalhes->GetGameObject())
        ->Place({0, 0}, {20, 20}, {272, m.hRodape}, {0, 0});
    engine::Button* resultados =
        CardButton(card, "btnResultados", MissionCardView::kRotuloResultados,
                   SceneStyle::kBotaoSecundario, SceneStyle::kTexto, 24);
    engine::RectTransform::Of(resultados->GetGameObject())
        ->Place({1, 0}, {-20, 20}, {272, m.hRodape}, {1, 0});

    ui.conteudo = card;
    // On the card's own object, so its loads go on while the card is out of view.
    auto* imagens = root->AddComponent<MissionCardPictures>();
    imagens->placeholderImagem = Placeholder();
    imagens->imgPremio = img;
    ui.imagens = imagens;
    ui.txtNomePremio = titulo;
    ui.txtInicio = inicio;
    ui.txtFim = fim;
    ui.txtInscritos = inscritos;
    ui.txtMensagem = mensagem;
    ui.txtCusto = custo;
    ui.btnAcao = acao;
    ui.btnAcaoText = acao->Label();
    ui.btnDetalhes = detalhes;
    ui.btnResultados = resultados;
    ui.btnResultadosText = resultados->Label();
    // Built the first time the card asks for it: a long list would otherwise carry a hidden
    // panel per card.
    ui.construirPainelConfirmacao = [card, gratis](MissionCardUI& c) {
        AddPainelConfirmacao(card, gratis, c);
    };
}

}  // namespace

MissionCardUI* MissionCardBuilder::Add(engine::GameObject* container,
                                       const PremioModelDTO& premio) {
    const bool gratis = premio.EhTreinoGratis();
    engine::RectTransform* rect =
        UiBuilder::AddRect(container, "Card_" + std::to_string(premio.id_premio));
    // kAltura at the design's text size, taller at a larger one.
    const float altura = Medidas(Escala(container)).altura;
    rect->SetSize({600, altura});
    engine::GameObject* card = &rect->GetGameObject();
    auto* layout = card->AddComponent<engine::LayoutElement>();
    layout->preferredHeight = layout->minHeight = altura;
    auto* ui = card->AddComponent<MissionCardUI>();
    // Built the first time the card comes into view: a long list costs what it shows.
    ui->construirConteudo = [gratis](MissionCardUI& c) {
        AddConteudo(&c.GetGameObject(), gratis, c);
    };
    return ui;
}

}  // namespace agente
