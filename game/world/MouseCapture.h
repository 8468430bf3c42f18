// Desktop cursor capture: locked and hidden while flying, freed with Escape, captured again with
// a right click. Mission flow calls CapturarMouse/LibertarMouse around questions and the end.
#pragma once
#include "engine/scene/Component.h"

namespace agente {

class MouseCapture : public engine::Component {
public:
    // The right mouse button in the input's numbering (0 left, 1 right, 2 middle).
    static constexpr int kBotaoDireito = 1;

    bool capturarNoStart = true;

    void CapturarMouse();
    void LibertarMouse();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace agente
