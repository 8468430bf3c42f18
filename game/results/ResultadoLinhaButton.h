// A row of a results list: its label and its button. The button is found on the row when none is
// set; SetupOnClickAbrirDetalhe makes a click open the result detail with the last stored choice.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/nav/SceneNames.h"

namespace agente {

class ResultadoLinhaButton : public engine::Component {
public:
    static constexpr const char* kDetalheScene = SceneNames::kDetalheResultadoScene;

    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> texto;
    engine::Handle<engine::Graphic> fundo;  // the row's background, when it has one

    void SetupOnClickAbrirDetalhe();

protected:
    void Awake() override;
};

}  // namespace agente
