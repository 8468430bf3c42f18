// The login scene: email, password, remember-me, the login button and its feedback line, and
// the links to password recovery and registration, and the exit popup.
#include "engine/scene/World.h"
#include "game/account/LoginManager.h"
#include "game/account/SceneLoader.h"
#include "game/menu/PasswordVisibilityToggle.h"
#include "game/scenes/ExitPopupBuilder.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {
namespace {

// Builds the login screen, then connects it to two components on objects of their own. SceneLoader
// serves the two navigation links, while LoginManager receives pointers to the fields, the
// feedback line and the popup for a waiting result. Widgets come first because the managers are
// given finished pointers. Click listeners hold a Handle and test it at click time, so a click
// that comes after its component is gone does nothing. Link does this for any SceneLoader method
// without arguments.
void Link(engine::Button* button, SceneLoader* loader, void (SceneLoader::*go)()) {
    engine::Handle<SceneLoader> target(loader);
    button->onClick.AddListener([target, go] {
        if (target) (target.Get()->*go)();
    });
}

}  // namespace

void BuildLoginScene(engine::World& world) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Agente Orbital");
    engine::GameObject* column = screen.column;
    SceneStyle::AddHeading(column, "txtTituloLogin", "Entrar na base");
    SceneStyle::AddCaption(column, "Email");
    engine::InputField* email = SceneStyle::AddField(column, "inputEmail", "o.seu@email.pt");
    SceneStyle::AddCaption(column, "Password");
    engine::InputField* password =
        SceneStyle::AddField(column, "inputPassword", "A sua password", true);
    engine::Toggle* remember = SceneStyle::AddToggle(column, "toggleRememberMe", "Lembrar-me");
    engine::Button* login = SceneStyle::AddPrimaryButton(column, "btnLogin", "Entrar");
    // The answer and the other ways: under the form in a portrait window, beside it in a
    // landscape one.
    column = SceneStyle::NextPane(screen);
    engine::Text* feedback = SceneStyle::AddFeedback(column);
    engine::Button* forgot =
        SceneStyle::AddLinkButton(column, "btnGoToForgotPassword", "Esqueceu-se da password?");
    engine::Button* registar =
        SceneStyle::AddSecondaryButton(column, "btnGoToRegister", "Criar conta");
    PasswordVisibilityToggle::AttachTo(password);
    SceneStyle::AddForm(screen, {email, password}, login);
    // By now column is the pane NextPane returned, so the exit button lands below "Criar conta",
    // not under the login button.
    ExitPopupBuilder::AddTo(screen.root, column);

    // Shown by the manager when the result waiting on the device is another player's.
    engine::GameObject* painel = nullptr;
    // The call yields two objects: the returned one is the whole popup, which the manager gets,
    // and painel is set to the panel that takes the texts and buttons below.
    engine::GameObject* pendente =
        SceneStyle::AddPopup(screen.root, "PopupPendenteDeOutro", &painel);
    // Title and text start empty; the manager holds both pointers, so the wording is not fixed
    // here.
    engine::Text* titulo = SceneStyle::AddHeading(painel, "txtTituloPendenteDeOutro", "");
    titulo->alignment = engine::Alignment::MiddleCenter;
    engine::Text* texto = SceneStyle::AddParagraph(painel, "txtPendenteDeOutro", "");
    engine::Button* esperar =
        SceneStyle::AddPrimaryButton(painel, "btnEsperarPendente", "Continuar à espera");
    engine::Button* descartar =
        SceneStyle::AddSecondaryButton(painel, "btnDescartarPendente", "Descartar o resultado");

    auto* loader = world.CreateObject("SceneLoader")->AddComponent<SceneLoader>();
    // A click on "Esqueceu-se da password?" thus ends in loader->GoToForgotPassword().
    Link(forgot, loader, &SceneLoader::GoToForgotPassword);
    Link(registar, loader, &SceneLoader::GoToRegister);

    auto* manager = world.CreateObject("LoginManager")->AddComponent<LoginManager>();
    manager->inputEmail = email;
    manager->inputPassword = password;
    manager->txtFeedback = feedback;
    // No listener is added to this button here, unlike the popup's two below; the manager only
    // gets the pointer.
    manager->btnLogin = login;
    manager->toggleRememberMe = remember;
    manager->popupPendenteDeOutro = pendente;
    manager->txtTituloPendenteDeOutro = titulo;
    manager->txtPendenteDeOutro = texto;
    manager->btnEsperarPendente = esperar;
    manager->btnDescartarPendente = descartar;
    // The lambdas outlive this function, so they copy the handle instead of capturing the local
    // pointer.
    engine::Handle<LoginManager> self(manager);
    esperar->onClick.AddListener([self] {
        if (auto* m = self.Get()) m->EsperarPeloDono();
    });
    descartar->onClick.AddListener([self] {
        if (auto* m = self.Get()) m->DescartarResultadoDeOutro();
    });
}

}  // namespace agente
