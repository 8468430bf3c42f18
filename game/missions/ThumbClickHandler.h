// The tap on one of the prize detail's six thumbnails: shows that picture large.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace agente {

class DetalhesPremioManager;

class ThumbClickHandler : public engine::Component {
public:
    engine::Handle<DetalhesPremioManager> controller;
    int index = 0;  // 1 to 6

    // Hooks the tap of the object's button (added when missing) to this handler.
    void Configurar(DetalhesPremioManager* manager, int idx);
    void OnClick();
};

}  // namespace agente
