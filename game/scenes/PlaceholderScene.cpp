// The placeholder scene.
#include "game/scenes/PlaceholderScene.h"

#include "engine/ui/UiBuilder.h"

namespace agente {

void BuildPlaceholderScene(engine::World& world, const std::string& sceneName,
                           const std::string& backScene) {
    using engine::UiBuilder;
    engine::Canvas* canvas = UiBuilder::AddCanvas(world, "Canvas");
    engine::GameObject* root = &canvas->GetGameObject();
    UiBuilder::AddPanel(root, "Fundo", *engine::Color::FromHex("#0B1026"));
    engine::Text* title = UiBuilder::AddLabel(root, "txtTitulo", sceneName, 40, *engine::Color::FromHex("#FFD400"));
    engine::RectTransform::Of(title->GetGameObject())->Place({0.5f, 0.7f}, {0, 0}, {640, 80});
    title->alignment = engine::Alignment::MiddleCenter;
    engine::Text* info = UiBuilder::AddLabel(root, "txtInfo", "Este ecrã ainda não está disponível.", 28);
    engine::RectTransform::Of(info->GetGameObject())->Place({0.5f, 0.55f}, {0, 0}, {640, 120});
    info->alignment = engine::Alignment::MiddleCenter;
    engine::Button* back = UiBuilder::AddButton(root, "btnVoltar", "Voltar");
    engine::RectTransform::Of(back->GetGameObject())->Place({0.5f, 0.35f}, {0, 0}, {360, 90});
    engine::World* w = &world;
    back->onClick.AddListener([w, backScene] { w->LoadScene(backScene); });
}

}  // namespace agente
