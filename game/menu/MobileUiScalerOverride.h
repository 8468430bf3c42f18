// On phones, makes the interface scaler of its object follow the screen size against a landscape
// reference resolution (height matched by default). Desktops keep the scaler as it is.
#pragma once
#include "engine/input/Vector2f.h"
#include "engine/scene/Component.h"

namespace agente {

class MobileUiScalerOverride : public engine::Component {
public:
    bool aplicarNoEditor = true;
    engine::Vector2f referenceResolutionMobile{1280, 720};
    float matchWidthOrHeight = 1;

    // Sets the scaler when the platform asks for it; true when it did.
    bool Aplicar();

protected:
    // On the first frame, before anything is drawn: scene settings are given after creation.
    void Start() override { Aplicar(); }
};

}  // namespace agente
