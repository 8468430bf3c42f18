// Makes a text input behave well with a phone's on-screen keyboard: no select-all on focus, the
// text kept when the edit ends, a visible black caret, no markup in typed text, and on selection
// the input activated two frames later with the caret at the end of its text.
#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiEvent.h"

namespace agente {

class MobileInputFieldFix : public engine::Component {
public:
    // The input it adjusts; its own object's when not set.
    engine::Handle<engine::InputField> input;

    // Applies the input's settings (and listens to its selection).
    void Configurar();

protected:
    void Awake() override { Configurar(); }
    void OnEnable() override { Configurar(); }
    // Again on the first frame, for an input given after creation.
    void Start() override { Configurar(); }
    void OnDestroy() override;

private:
    engine::InputField* Alvo();
    void AoSelecionar();
    engine::Routine FocarDepois(engine::Handle<engine::InputField> alvo);

    engine::Handle<engine::InputField> ligado_;
    engine::ListenerId listener_ = 0;
    uint64_t rotina_ = 0;
};

}  // namespace agente
