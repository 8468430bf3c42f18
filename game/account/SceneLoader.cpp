// Scene links of the account scenes.
#include "game/account/SceneLoader.h"

#include "engine/scene/World.h"
#include "game/nav/SceneNames.h"

namespace agente {

// Each link asks this component's World to load the scene named by a SceneNames constant, or to
// quit, and nothing is saved or checked before leaving.
void SceneLoader::GoToLogin() {
    GetWorld().LoadScene(SceneNames::kLoginScene);
}
void SceneLoader::GoToRegister() {
    GetWorld().LoadScene(SceneNames::kRegistarScene);
}
void SceneLoader::GoToForgotPassword() {
    GetWorld().LoadScene(SceneNames::kForgotPasswordScene);
}
void SceneLoader::GoToMainMenu() {
    GetWorld().LoadScene(SceneNames::kMainMenuScene);
}
void SceneLoader::QuitGame() {
    GetWorld().RequestQuit();
}

}  // namespace agente
