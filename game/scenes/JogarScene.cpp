// The "JogarScene" scene: the title, the player's balance, the scrolling list of mission cards,
// the way back to the main menu, the rules, and the image viewer the cards share.
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayout.h"
#include "game/menu/LayoutPorOrientacao.h"
#include "game/missions/JogarSceneManager.h"
#include "game/nav/ResultadosContext.h"
#include "game/play/MissionStartLink.h"
#include "game/scenes/ImageViewerBuilder.h"
#include "game/scenes/MissionCardBuilder.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {

void BuildJogarScene(engine::World& world) {
    using engine::UiBuilder;
    engine::Canvas* canvas = UiBuilder::AddCanvas(world, "Canvas");
    engine::GameObject* root = &canvas->GetGameObject();
    // As the menus do: the portrait reference fits inside any window, so in a landscape one a
    // whole card still fits between the title and the buttons at the bottom.
    if (auto* scaler = root->GetComponent<engine::CanvasScaler>())
        scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    UiBuilder::AddPanel(root, "Fundo", SceneStyle::kFundo);

    engine::Text* titulo =
        UiBuilder::AddLabel(root, "txtTitulo", "Missões", 44, SceneStyle::kAcento);
    titulo->bold = true;
    titulo->alignment = engine::Alignment::MiddleCenter;
    engine::RectTransform::Of(titulo->GetGameObject())->StretchTop(90, 40, 40);
    engine::RectTransform::Of(titulo->GetGameObject())->anchoredPosition = {0, -30};
    engine::Text* tokens = UiBuilder::AddLabel(root, "txtTokens", "", 30, SceneStyle::kTexto);
    tokens->alignment = engine::Alignment::MiddleCenter;
    engine::RectTransform::Of(tokens->GetGameObject())->StretchTop(50, 40, 40);
    engine::RectTransform::Of(tokens->GetGameObject())->anchoredPosition = {0, -120};

    engine::ScrollView* scroll = UiBuilder::AddScrollView(root, "Scroll");
    // A column as wide as a portrait screen's, centred: on a landscape window the cards keep
    // their shape instead of stretching across.
    engine::RectTransform* lista = engine::RectTransform::Of(scroll->GetGameObject());
    lista->anchorMin = {0.5f, 0};
    lista->anchorMax = {0.5f, 1};
    lista->SetOffsetMin({-310, 140});
    lista->SetOffsetMax({310, -190});
    engine::GameObject* content = &scroll->content->GetGameObject();
    auto* layout = content->GetComponent<engine::VerticalLayout>();
    layout->spacing = 26;
    layout->padding.bottom = 20;
    layout->controlChildHeight = true;

    // The way back and the rules, side by side at the bottom.
    engine::RectTransform* row = UiBuilder::AddRect(root, "Rodape");
    row->Place({0.5f, 0}, {0, 36}, {620, 86}, {0.5f, 0});
    engine::Button* voltar =
        SceneStyle::AddSecondaryButton(&row->GetGameObject(), "btnVoltar", "Voltar");
    engine::RectTransform::Of(voltar->GetGameObject())
        ->Place({0, 0.5f}, {0, 0}, {300, 86}, {0, 0.5f});
    engine::Button* regras =
        SceneStyle::AddSecondaryButton(&row->GetGameObject(), "btnRegras", "Regras");
    engine::RectTransform::Of(regras->GetGameObject())
        ->Place({1, 0.5f}, {0, 0}, {300, 86}, {1, 0.5f});

    engine::Text* carregando =
        UiBuilder::AddLabel(root, "txtCarregamento", "", 28, SceneStyle::kTextoSuave);
    carregando->alignment = engine::Alignment::MiddleCenter;
    engine::RectTransform::Of(carregando->GetGameObject())->StretchTop(60, 40, 40);
    engine::RectTransform::Of(carregando->GetGameObject())->anchoredPosition = {0, -300};

    ImageViewerBuilder::Add(root);

    // A wide window: the landscape reference (the type at its designed size, not a portrait
    // screen shrunk to the window's height), the title and balance on one line, and the cards in
    // two columns across the width.
    auto* scaler = root->GetComponent<engine::CanvasScaler>();
    auto* orientacao = root->AddComponent<LayoutPorOrientacao>();
    orientacao->aplicar = [scaler, titulo, tokens, lista, layout, row](bool paisagem) {
        if (scaler)
            scaler->referenceResolution =
                paisagem ? engine::Vector2f{1280, 720} : engine::Vector2f{720, 1280};
        auto* t = engine::RectTransform::Of(titulo->GetGameObject());
        auto* s = engine::RectTransform::Of(tokens->GetGameObject());
        if (paisagem) {
            t->StretchTop(70, 40, 640);
            t->anchoredPosition = {-300, -10};
            s->StretchTop(70, 640, 40);
            s->anchoredPosition = {300, -10};
            lista->anchorMin = {0, 0};
            lista->anchorMax = {1, 1};
            lista->SetOffsetMin({20, 110});
            lista->SetOffsetMax({-20, -90});
            row->Place({0.5f, 0}, {0, 14}, {620, 86}, {0.5f, 0});
        } else {
            t->StretchTop(90, 40, 40);
            t->anchoredPosition = {0, -30};
            s->StretchTop(50, 40, 40);
            s->anchoredPosition = {0, -120};
            lista->anchorMin = {0.5f, 0};
            lista->anchorMax = {0.5f, 1};
            lista->SetOffsetMin({-310, 140});
            lista->SetOffsetMax({310, -190});
            row->Place({0.5f, 0}, {0, 36}, {620, 86}, {0.5f, 0});
        }
        layout->columns = paisagem ? 2 : 1;
    };

    auto* manager = world.CreateObject("JogarSceneManager")->AddComponent<JogarSceneManager>();
    manager->contentParent = scroll->content;
    manager->missionCardTemplate = &MissionCardBuilder::Add;
    manager->txtTokens = tokens;
    manager->txtCarregamento = carregando;
    manager->scrollRect = scroll;
    manager->btnVoltar = voltar;
    engine::Handle<JogarSceneManager> m(manager);
    manager->iniciarMissao = &MissionStartLink::Iniciar;
    manager->abrirRankingProvisorio = [m](int idPremio) {
        if (auto* c = m.Get())
            ResultadosContext::AbrirRanking(c->GetWorld(), c->Services().preferences, idPremio, -1,
                                            true);
    };
    regras->onClick.AddListener([m] {
        if (auto* c = m.Get()) c->AbrirRegras();
    });
}

}  // namespace agente
