// The account scenes' links: operations bound to buttons that open another scene or close the
// app. No state.
#pragma once
#include "engine/scene/Component.h"

namespace agente {

class SceneLoader : public engine::Component {
public:
    void GoToLogin();
    void GoToRegister();
    void GoToForgotPassword();
    void GoToMainMenu();
    void QuitGame();
};

}  // namespace agente
