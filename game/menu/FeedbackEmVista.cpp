// The scroll of a feedback line's form to the line.
#include "game/menu/FeedbackEmVista.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace agente {

void FeedbackEmVista::LateUpdate() {
    auto* texto = GetGameObject().GetComponent<engine::Text>();
    // A comparison a frame; a copy only when the text changed.
    if (!texto || texto->GetText() == visto_) return;
    visto_ = texto->GetText();
    if (!visto_.empty()) Mostrar();
}

void FeedbackEmVista::Mostrar() {
    auto* view = GetGameObject().GetComponentInParent<engine::ScrollView>();
    auto* linha = engine::RectTransform::Of(GetGameObject());
    if (!view || !linha) return;
    auto* area = view->viewport.Get() ? view->viewport.Get()
                                      : engine::RectTransform::Of(view->GetGameObject());
    if (!area) return;
    engine::UiRect l = linha->CanvasRect(), v = area->CanvasRect();
    // Canvas y grows upwards: content moved up by d shows what lies d lower.
    if (l.y < v.y + margem)
        view->Drag({0, v.y + margem - l.y});
    else if (l.y + l.height > v.y + v.height - margem)
        view->Drag({0, v.y + v.height - margem - (l.y + l.height)});
}

}  // namespace agente
