// The way back from a results screen to the main menu.
#pragma once
#include "engine/scene/Component.h"
#include "game/nav/SceneNames.h"

namespace agente {

class ResultadosManager : public engine::Component {
public:
    static constexpr const char* kMainMenuScene = SceneNames::kMainMenuScene;
    void VoltarAoMenu();
};

}  // namespace agente
