// The terms scene's controller: shows the terms text and leads back to the registration form.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace agente {

class TermosManager : public engine::Component {
public:
    engine::Handle<engine::Text> txtTermosConteudo;
    engine::Handle<engine::Button> btnVoltar;

    // Opens the registration form again (where the draft is applied).
    void Voltar();

protected:
    void Start() override;
};

}  // namespace agente
