// The "RegistarScene" scene: the registration form in a scrolling portrait column, wired to
// RegisterManager.
#include "engine/scene/World.h"
#include "game/account/RegisterManager.h"
#include "game/account/SexoOpcoes.h"
#include "game/menu/PasswordVisibilityToggle.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {

// Builds the sign-up form from top to bottom and stores its controls in a RegisterManager, created
// before them so that there is something to wire. The pointer c is the current pane: it starts as
// the screen's column and is replaced halfway, so whatever is added later lands in the second
// pane. The button and list events are connected last, once the manager's fields are filled, and
// reach it through a handle tested on each call.
void BuildRegistarScene(engine::World& world) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Criar conta", true);
    engine::GameObject* c = screen.column;
    auto* m = world.CreateObject("RegisterManager")->AddComponent<RegisterManager>();

    SceneStyle::AddCaption(c, "Nome completo");
    m->inputNome = SceneStyle::AddField(c, "inputNome", "O seu nome");
    SceneStyle::AddCaption(c, "Alcunha");
    m->inputNickname = SceneStyle::AddField(c, "inputNickname", "Como quer ser conhecido");
    SceneStyle::AddCaption(c, "Email");
    m->inputEmail = SceneStyle::AddField(c, "inputEmail", "nome@exemplo.pt");
    SceneStyle::AddCaption(c, "Password");
    m->inputPassword = SceneStyle::AddField(c, "inputPassword", "Pelo menos 8 caracteres", true);
    SceneStyle::AddCaption(c, "Confirmar password");
    m->inputConfirmPassword =
        SceneStyle::AddField(c, "inputConfirmPassword", "Repita a password", true);
    PasswordVisibilityToggle::AttachTo(m->inputPassword.Get());
    PasswordVisibilityToggle::AttachTo(m->inputConfirmPassword.Get());
    // The rest of the form: below in a portrait window, beside in a landscape one.
    c = SceneStyle::NextPane(screen);
    SceneStyle::AddCaption(c, "Sexo");
    m->dropdownSexo = SceneStyle::AddDropdown(c, "dropdownSexo", SexoOpcoes::Todas());
    SceneStyle::AddCaption(c, "Data de nascimento (dia, mês, ano)");
    // The result is read in the order of the names given: 0 is the day, 1 the month, 2 the year.
    // The list listeners at the end use the same positions, so a new order must change both
    // places.
    auto data = SceneStyle::AddDropdownRow(c, "DataNascimento",
                                           {"dropdownDia", "dropdownMes", "dropdownAno"});
    m->dropdownDia = data[0];
    m->dropdownMes = data[1];
    m->dropdownAno = data[2];
    m->toggleAceitoTermos =
        SceneStyle::AddToggle(c, "toggleAceitoTermos", "Li e aceito os termos e condições");
    m->btnTermosLink = SceneStyle::AddLinkButton(c, "btnTermosLink", "Ler os termos e condições");
    engine::Button* registar = SceneStyle::AddPrimaryButton(c, "btnRegistar", "Registar");
    m->txtFeedback = SceneStyle::AddFeedback(c);
    engine::Button* voltar = SceneStyle::AddSecondaryButton(c, "btnVoltar", "Voltar");

    // The five text boxes go in as they stand on screen, followed by the register button; the
    // lists and the terms toggle are not in this group.
    SceneStyle::AddForm(screen,
                        {m->inputNome.Get(), m->inputNickname.Get(), m->inputEmail.Get(),
                         m->inputPassword.Get(), m->inputConfirmPassword.Get()},
                        registar);

    // The lambdas below outlive this function, so each keeps its own copy of the handle and does
    // nothing when it tests false.
    engine::Handle<RegisterManager> manager(m);
    registar->onClick.AddListener([manager] {
        if (manager) manager->Registar();
    });
    voltar->onClick.AddListener([manager] {
        if (manager) manager->Voltar();
    });
    // The day list follows the chosen month and year.
    for (engine::Dropdown* list : {data[1], data[2]})
        list->onValueChanged.AddListener([manager](int valor) {
            // valor comes from whichever of the two lists changed, so the number alone does not
            // tell a month from a year.
            if (manager) manager->AtualizarDropdownDia(valor);
        });
}

}  // namespace agente
