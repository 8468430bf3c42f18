// An on-screen joystick for phones: a touch that begins inside its rectangle drives one of the
// input's two joysticks (0 movement, 1 turning) by how far it is dragged from the centre, up to
// the rim; the knob follows it, and lifting the finger centres both.
#pragma once
#include "engine/input/Vector2f.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

namespace agente {

class JoystickVirtualUI : public engine::Component {
public:
    // The input joystick this one drives.
    int indice = 0;
    // The knob drawn at the deflection (a child centred in this rectangle); optional.
    engine::Handle<engine::RectTransform> knob;
    // Canvas units from the centre to full deflection; 0 or less: half the rectangle's width.
    float raio = 0;

    engine::Vector2f Deflexao() const { return deflexao_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Aplicar(engine::Vector2f d);

    int toque_ = -1;  // the id of the touch held, -1 for none
    engine::Vector2f deflexao_;
};

}  // namespace agente
