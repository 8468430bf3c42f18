// The "JogarScene" scene: the title, the player's balance, the scrolling list of mission cards,
// the way back to the main menu, the rules, and the image viewer the cards share.
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayout.h"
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
