// The rules screen's controller: the rules are the scene's own content; it leads back to the
// mission list.
#pragma once
#include "engine/scene/Component.h"

namespace agente {

class RegrasManager : public engine::Component {
public:
    // Opens the mission list.
    void Voltar();
};

}  // namespace agente
