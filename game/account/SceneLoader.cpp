// Scene links of the account scenes.
#include "game/account/SceneLoader.h"

#include "engine/scene/World.h"

namespace agente {

void SceneLoader::GoToLogin() {
    GetWorld().LoadScene("LoginScene");
}
void SceneLoader::GoToRegister() {
    GetWorld().LoadScene("RegistarScene");
}
void SceneLoader::GoToForgotPassword() {
    GetWorld().LoadScene("ForgotPasswordScene");
}
void SceneLoader::GoToMainMenu() {
    GetWorld().LoadScene("MainMenuScene");
}
void SceneLoader::QuitGame() {
    GetWorld().RequestQuit();
}

}  // namespace agente
