// Builds the image viewer's controls and wires them into its component.
#include "game/scenes/ImageViewerBuilder.h"

#include "engine/ui/UiBuilder.h"
#include "game/missions/PinchZoomUI.h"
#include "game/scenes/SceneStyle.h"

namespace agente {
namespace {

// Builds a full-screen picture viewer as widgets under one stretched object, then hands them to an
// ImageViewerPopup component on that object. Add creates them back to front: the backdrop first,
// then the picture, the loading text and the buttons. Arrow makes the two side buttons and uses
// `anchor` as the pivot too, so the offset runs from the button's own edge: {1, 0.5} with {-20, 0}
// leaves 20 units between the right arrow and the right border. Ligar runs last, once the
// component's fields are filled.
engine::Button* Arrow(engine::GameObject* parent, const char* name, const char* label,
                      engine::Vector2f anchor, engine::Vector2f position) {
    engine::Button* b = engine::UiBuilder::AddButton(parent, name, label);
    if (auto* bg = b->GetGameObject().GetComponent<engine::Image>())
        bg->color = SceneStyle::kBotaoSecundario.WithAlpha(0.85f);
    if (auto* t = b->Label()) {
        t->fontSize = 44;
        t->bold = true;
        t->color = SceneStyle::kAcento;
    }
    engine::RectTransform::Of(b->GetGameObject())->Place(anchor, position, {84, 120}, anchor);
    return b;
}

}  // namespace

ImageViewerPopup* ImageViewerBuilder::Add(engine::GameObject* root) {
    using engine::UiBuilder;
    engine::RectTransform* box = UiBuilder::AddRect(root, "ImageViewerPopup");
    box->Stretch();
    engine::GameObject* viewer = &box->GetGameObject();
    engine::Panel* backdrop = UiBuilder::AddPanel(viewer, "Fundo", engine::Color{0, 0, 0, 0.88f});

    engine::Image* picture = UiBuilder::AddImage(viewer, "imgVisualizacao");
    picture->preserveAspect = true;
    // A starting box of 400 by 400 in the middle; preserveAspect keeps a picture of another shape
    // undistorted inside it.
    engine::RectTransform::Of(picture->GetGameObject())->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    picture->GetGameObject().AddComponent<PinchZoomUI>();

    engine::Text* loading =
        UiBuilder::AddLabel(viewer, "txtLoading", "A carregar...", 34, SceneStyle::kAcento);
    loading->alignment = engine::Alignment::MiddleCenter;
    engine::RectTransform::Of(loading->GetGameObject())->Place({0.5f, 0.5f}, {0, 0}, {600, 80});

    engine::Button* prev = Arrow(viewer, "btnPrev", "<", {0, 0.5f}, {20, 0});
    engine::Button* next = Arrow(viewer, "btnNext", ">", {1, 0.5f}, {-20, 0});
    engine::Button* close = UiBuilder::AddButton(viewer, "btnFechar", "Fechar");
    if (auto* bg = close->GetGameObject().GetComponent<engine::Image>())
        bg->color = SceneStyle::kAcento;
    if (auto* t = close->Label()) {
        t->fontSize = 28;
        t->bold = true;
        t->color = SceneStyle::kFundo;
    }
    // The pivot is the button's bottom centre, so it spans 50 to 130 units above the bottom edge.
    engine::RectTransform::Of(close->GetGameObject())
        ->Place({0.5f, 0}, {0, 50}, {260, 80}, {0.5f, 0});

    auto* popup = viewer->AddComponent<ImageViewerPopup>();
    popup->root = viewer;
    popup->background = &backdrop->GetGameObject();
    popup->imgVisualizacao = picture;
    popup->btnPrev = prev;
    popup->btnNext = next;
    popup->btnFechar = close;
    popup->txtPrev = prev->Label();
    popup->txtNext = next->Label();
    popup->txtLoading = loading;
    popup->Ligar();
    return popup;
}

}  // namespace agente
