// The "ForgotPasswordScene" scene: the email of the account and the send and back buttons, wired
// to ForgotPasswordManager.
#include "engine/scene/World.h"
#include "game/account/ForgotPasswordManager.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {

// Lays out the recovery form in the screen's column and stores the email field and the feedback
// line in the manager, which sits on an object of its own. The two buttons do no work here: their
// clicks go through a handle to the manager's Enviar and Voltar. The widgets are added in the
// order in which they follow one another in the column.
void BuildForgotPasswordScene(engine::World& world) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Recuperar password");
    engine::GameObject* c = screen.column;
    auto* m = world.CreateObject("ForgotPasswordManager")->AddComponent<ForgotPasswordManager>();

    SceneStyle::AddParagraph(c, "txtInstrucoes",
                             "Indique o email da sua conta. Se a conta existir, receberá uma "
                             "mensagem com as instruções para definir uma nova password.");
    SceneStyle::AddCaption(c, "Email");
    m->inputEmail = SceneStyle::AddField(c, "inputEmail", "nome@exemplo.pt");
    engine::Button* enviar = SceneStyle::AddPrimaryButton(c, "btnEnviar", "Enviar");
    m->txtFeedback = SceneStyle::AddFeedback(c);
    engine::Button* voltar = SceneStyle::AddSecondaryButton(c, "btnVoltar", "Voltar");

    // Reads the field back from the manager, so inputEmail must be assigned before this call.
    SceneStyle::AddForm(screen, {m->inputEmail.Get()}, enviar);

    engine::Handle<ForgotPasswordManager> manager(m);
    enviar->onClick.AddListener([manager] {
        if (manager) manager->Enviar();
    });
    voltar->onClick.AddListener([manager] {
        if (manager) manager->Voltar();
    });
}

}  // namespace agente
