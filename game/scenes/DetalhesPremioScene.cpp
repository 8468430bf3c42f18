// The "DetalhesPremioScene" scene: the prize's title, its large picture with six thumbnails, its
// figures, the scrolling description, the way back and the image viewer.
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayout.h"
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

    // The figures, in a panel of their own.
    engine::Panel* info = UiBuilder::AddPanel(root, "PainelInfo", SceneStyle::kPainel);
    engine::RectTransform::Of(info->GetGameObject())
        ->Place({0.5f, 1}, {0, -680}, {620, 196}, {0.5f, 1});
    auto line = [&](const char* name, float top, int size, engine::Color color) {
        engine::Text* t = UiBuilder::AddLabel(&info->GetGameObject(), name, "", size, color);
        engine::RectTransform::Of(t->GetGameObject())->Place({0, 1}, {24, -top}, {572, 34}, {0, 1});
        return t;
    };
    engine::Text* valor = line("txtValor", 14, 32, SceneStyle::kAcento);
    valor->bold = true;
    engine::Text* custo = line("txtCustoTokens", 56, 24, SceneStyle::kTexto);
    engine::Text* inscritos = line("txtInscritos", 90, 24, SceneStyle::kTexto);
    engine::Text* inicio = line("txtInicio", 124, 24, SceneStyle::kTextoSuave);
    engine::Text* fim = line("txtFim", 156, 24, SceneStyle::kTextoSuave);

    engine::ScrollView* scroll = UiBuilder::AddScrollView(root, "scrollDescricao");
    engine::RectTransform::Of(scroll->GetGameObject())->Stretch(50, 150, 50, 896);
    engine::GameObject* content = &scroll->content->GetGameObject();
    content->GetComponent<engine::VerticalLayout>()->controlChildHeight = true;
    engine::Text* descricao = SceneStyle::AddParagraph(content, "txtDescricaoTexto", "", 24);
    descricao->color = SceneStyle::kTexto;

    engine::Button* voltar = SceneStyle::AddSecondaryButton(root, "btnVoltar", "Voltar");
    engine::RectTransform::Of(voltar->GetGameObject())
        ->Place({0.5f, 0}, {0, 40}, {600, 86}, {0.5f, 0});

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
