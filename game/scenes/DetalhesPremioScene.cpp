// The "DetalhesPremioScene" scene: the prize's title, its large picture with six thumbnails, its
// figures, the scrolling description, the way back and the image viewer. A portrait window
// stacks them in the phone's column; a landscape one puts the picture and its thumbnails on the
// left and the figures and the description on the right, the way back beside the title. The
// figures' lines grow with the run's text size.
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayout.h"
#include "game/menu/LayoutPorOrientacao.h"
#include "game/missions/DetalhesPremioManager.h"
#include "game/missions/TextoAjustado.h"
#include "game/scenes/ImageViewerBuilder.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {

void BuildDetalhesPremioScene(engine::World& world) {
    using engine::UiBuilder;
    engine::Canvas* canvas = UiBuilder::AddCanvas(world, "Canvas");
    engine::GameObject* tela = &canvas->GetGameObject();
    // As the menus do: the portrait screen fits inside any window, in a column 720 wide, so a
    // landscape window neither cuts the figures off nor lays the description over the buttons.
    if (auto* scaler = tela->GetComponent<engine::CanvasScaler>())
        scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    UiBuilder::AddPanel(tela, "Fundo", SceneStyle::kFundo);
    engine::RectTransform* coluna = UiBuilder::AddRect(tela, "Retrato");
    coluna->anchorMin = {0.5f, 0};
    coluna->anchorMax = {0.5f, 1};
    coluna->sizeDelta = {SceneStyle::kLarguraRetrato, 0};
    coluna->anchoredPosition = {0, 0};
    engine::GameObject* root = &coluna->GetGameObject();

    engine::Text* titulo = UiBuilder::AddLabel(root, "txtIdNome", "", 36, SceneStyle::kAcento);
    titulo->bold = true;
    titulo->alignment = engine::Alignment::MiddleCenter;
    TextoAjustado::Ajustar(*titulo, 36, 22);  // a long name never reaches the picture
    engine::RectTransform::Of(titulo->GetGameObject())->StretchTop(96, 40, 40);
    engine::RectTransform::Of(titulo->GetGameObject())->anchoredPosition = {0, -36};

    // The large picture in a rounded frame, then the six thumbnails below it.
    engine::Panel* moldura = UiBuilder::AddPanel(root, "MolduraGrande", SceneStyle::kPainel);
    engine::RectTransform::Of(moldura->GetGameObject())
        ->Place({0.5f, 1}, {0, -146}, {620, 400}, {0.5f, 1});
    auto placeholderGrande = engine::Picture::Solid("placeholderGrande", 8, 8, 48, 58, 102);
    auto placeholderThumb = engine::Picture::Solid("placeholderThumb", 8, 8, 36, 44, 82);
    engine::Image* grande =
        UiBuilder::AddImage(&moldura->GetGameObject(), "imgGrande", placeholderGrande);
    grande->preserveAspect = true;
    engine::RectTransform::Of(grande->GetGameObject())->Stretch(12, 12, 12, 12);

    std::array<engine::Image*, 6> thumbs{};
    for (int i = 0; i < 6; ++i) {
        engine::Panel* caixa =
            UiBuilder::AddPanel(root, "MolduraThumb" + std::to_string(i + 1), SceneStyle::kPainel);
        engine::RectTransform::Of(caixa->GetGameObject())
            ->Place({0.5f, 1}, {-262.5f + 105 * float(i), -566}, {94, 94}, {0.5f, 1});
        thumbs[size_t(i)] = UiBuilder::AddImage(
            &caixa->GetGameObject(), "imgThumb" + std::to_string(i + 1), placeholderThumb);
        thumbs[size_t(i)]->preserveAspect = true;
        engine::RectTransform::Of(thumbs[size_t(i)]->GetGameObject())->Stretch(5, 5, 5, 5);
    }

    // The figures, in a panel of their own; its lines (and so the panel) as tall as the run's
    // text size makes them.
    const float f = world.HasServices() ? engine::TextScale::Of(world.Services()) : 1.0f;
    const float alturaInfo = 196 * f;
    engine::Panel* info = UiBuilder::AddPanel(root, "PainelInfo", SceneStyle::kPainel);
    engine::RectTransform* infoRect = engine::RectTransform::Of(info->GetGameObject());
    infoRect->Place({0.5f, 1}, {0, -680}, {620, alturaInfo}, {0.5f, 1});
    auto line = [&](const char* name, float top, int size, engine::Color color) {
        engine::Text* t = UiBuilder::AddLabel(&info->GetGameObject(), name, "", size, color);
        t->wrap = false;
        auto* r = engine::RectTransform::Of(t->GetGameObject());
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
        r->pivot = {0, 1};
        r->anchoredPosition = {24, -(14 + top * f)};
        r->sizeDelta = {-48, 34 * f};
        return t;
    };
    engine::Text* valor = line("txtValor", 0, 32, SceneStyle::kAcento);
    valor->bold = true;
    engine::Text* custo = line("txtCustoTokens", 42, 24, SceneStyle::kTexto);
    engine::Text* inscritos = line("txtInscritos", 76, 24, SceneStyle::kTexto);
    engine::Text* inicio = line("txtInicio", 110, 24, SceneStyle::kTextoSuave);
    engine::Text* fim = line("txtFim", 142, 24, SceneStyle::kTextoSuave);

    engine::ScrollView* scroll = UiBuilder::AddScrollView(root, "scrollDescricao");
    engine::RectTransform* descricaoRect = engine::RectTransform::Of(scroll->GetGameObject());
    descricaoRect->Stretch(50, 150, 50, 680 + alturaInfo + 20);
    // The scroll bar runs in a gutter of its own, right of the text.
    scroll->content->SetOffsetMax({-20, scroll->content->OffsetMax().y});
    engine::GameObject* content = &scroll->content->GetGameObject();
    content->GetComponent<engine::VerticalLayout>()->controlChildHeight = true;
    engine::Text* descricao = SceneStyle::AddParagraph(content, "txtDescricaoTexto", "", 24);
    descricao->color = SceneStyle::kTexto;

    engine::Button* voltar = SceneStyle::AddSecondaryButton(root, "btnVoltar", "Voltar");
    engine::RectTransform::Of(voltar->GetGameObject())
        ->Place({0.5f, 0}, {0, 40}, {600, 86}, {0.5f, 0});

    // The window's shape: the phone's column, or two columns across a wide window.
    auto* scaler = tela->GetComponent<engine::CanvasScaler>();
    engine::RectTransform* tituloRect = engine::RectTransform::Of(titulo->GetGameObject());
    engine::RectTransform* molduraRect = engine::RectTransform::Of(moldura->GetGameObject());
    engine::RectTransform* voltarRect = engine::RectTransform::Of(voltar->GetGameObject());
    std::vector<engine::RectTransform*> caixas;
    for (int i = 0; i < 6; ++i)
        caixas.push_back(
            engine::RectTransform::Of(*root->FindChild("MolduraThumb" + std::to_string(i + 1))));
    auto* orientacao = tela->AddComponent<LayoutPorOrientacao>();
    orientacao->aplicar = [=](bool paisagem) {
        if (scaler)
            scaler->referenceResolution =
                paisagem ? engine::Vector2f{1280, 720} : engine::Vector2f{720, 1280};
        coluna->sizeDelta = {paisagem ? SceneStyle::kLarguraPaisagem : SceneStyle::kLarguraRetrato,
                             0};
        if (paisagem) {
            tituloRect->StretchTop(84, 290, 290);
            tituloRect->anchoredPosition = {0, -14};
            voltarRect->Place({0, 1}, {40, -18}, {230, 78}, {0, 1});
            molduraRect->Place({0, 1}, {40, -112}, {600, 440}, {0, 1});
            for (int i = 0; i < 6; ++i)
                caixas[size_t(i)]->Place({0, 1}, {40 + 101.2f * float(i), -570}, {94, 94}, {0, 1});
            infoRect->Place({1, 1}, {-40, -112}, {560, alturaInfo}, {1, 1});
            descricaoRect->Stretch(680, 30, 40, 112 + alturaInfo + 16);
        } else {
            tituloRect->StretchTop(96, 40, 40);
            tituloRect->anchoredPosition = {0, -36};
            voltarRect->Place({0.5f, 0}, {0, 40}, {600, 86}, {0.5f, 0});
            molduraRect->Place({0.5f, 1}, {0, -146}, {620, 400}, {0.5f, 1});
            for (int i = 0; i < 6; ++i)
                caixas[size_t(i)]->Place({0.5f, 1}, {-262.5f + 105 * float(i), -566}, {94, 94},
                                         {0.5f, 1});
            infoRect->Place({0.5f, 1}, {0, -680}, {620, alturaInfo}, {0.5f, 1});
            descricaoRect->Stretch(50, 150, 50, 680 + alturaInfo + 20);
        }
    };

    ImageViewerPopup* viewer = ImageViewerBuilder::Add(tela);

    auto* m = world.CreateObject("DetalhesPremioManager")->AddComponent<DetalhesPremioManager>();
    m->imgGrande = grande;
    for (int i = 0; i < 6; ++i) m->imgThumb[size_t(i)] = thumbs[size_t(i)];
    m->txtIdNome = titulo;
    m->txtValor = valor;
    m->txtInscritos = inscritos;
    m->txtInicio = inicio;
    m->txtFim = fim;
    m->txtCustoTokens = custo;
    m->txtDescricaoTexto = descricao;
    m->scrollDescricao = scroll;
    m->btnVoltar = voltar;
    m->txtBtnVoltar = voltar->Label();
    m->placeholderGrande = placeholderGrande;
    m->placeholderThumb = placeholderThumb;
    m->imageViewerPopup = viewer;
}

}  // namespace agente
