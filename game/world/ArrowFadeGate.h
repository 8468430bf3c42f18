// Fades the guidance arrow: hidden before the mission starts, shown once it runs. The opacity
// goes into the arrow part's own colour override, so the shared look of other objects is
// untouched.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/ColorOverride.h"

namespace agente {

class ArrowFadeGate : public engine::Component {
public:
    // The arrow's drawable part: the object whose colour override is set.
    engine::Handle<engine::GameObject> arrowRenderer;
    float alphaAntes = 0;
    float alphaDepois = 1;

    void SetAlpha(float a);
    void Mostrar() { SetAlpha(alphaDepois); }
    void Esconder() { SetAlpha(alphaAntes); }
    // The override in use (nullptr until the part is known).
    engine::ColorOverride* Override() const { return override_.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Handle<engine::ColorOverride> override_;
    bool aplicado_ = false;
};

}  // namespace agente
