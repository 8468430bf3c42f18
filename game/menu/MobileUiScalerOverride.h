// On phones, makes the interface scaler of its object follow the screen size against a landscape
// reference resolution (height matched by default). Desktops keep the scaler as it is.
#pragma once
#include <optional>

#include "engine/input/Vector2f.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasScaler.h"

namespace agente {

class MobileUiScalerOverride : public engine::Component {
public:
    bool aplicarNoEditor = true;
    engine::Vector2f referenceResolutionMobile{1280, 720};
    float matchWidthOrHeight = 1;

    // Sets the scaler when the platform asks for it; true when it did.
    bool Aplicar();

protected:
    // When created, so that nothing is laid out or drawn at the scaler's old settings; again on
    // the first frame, since a scene gives its settings after creation (and may turn the
    // override off, which gives the scaler back its own settings).
    void Awake() override;
    void Start() override;

private:
    // The scaler's settings before the override changed them.
    struct Antes {
        engine::CanvasScaler::ScaleMode mode;
        engine::Vector2f reference;
        engine::CanvasScaler::ScreenMatchMode match;
        float weight;
    };
    std::optional<Antes> antes_;
};

}  // namespace agente
