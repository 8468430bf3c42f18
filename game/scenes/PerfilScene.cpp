// The "PerfilScene" scene: the profile form in a scroll view, with the date of birth as three
// lists, the sex and country lists, the subscription toggle, and the save and back buttons.
#include "engine/scene/World.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayout.h"
#include "game/account/SexoOpcoes.h"
#include "game/menu/MobileInputFieldFix.h"
#include "game/menu/PaisOpcoes.h"
#include "game/menu/PasswordVisibilityToggle.h"
#include "game/menu/PerfilManager.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {
namespace {

// Builds the profile form and ties it to a PerfilManager component in both directions.
// BuildPerfilScene creates the manager first and stores each widget in one of its fields as the
// widget is made. Events go the other way: the two buttons and the month and year lists call the
// manager through a handle. Campo makes the repeated pair of caption and text field, so every
// field made through it also carries a MobileInputFieldFix.
engine::InputField* Campo(engine::GameObject* col, const char* caption, std::string name,
                          std::string placeholder, bool password = false) {
    SceneStyle::AddCaption(col, caption);
    engine::InputField* f =
        SceneStyle::AddField(col, std::move(name), std::move(placeholder), password);
    f->GetGameObject().AddComponent<MobileInputFieldFix>();
    return f;
}

}  // namespace

void BuildPerfilScene(engine::World& world) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Perfil", true);
    engine::GameObject* col = screen.column;
    auto* perfil = world.CreateObject("PerfilManager")->AddComponent<PerfilManager>();
    perfil->txtTitulo = screen.title;

    perfil->inputNome = Campo(col, "Nome", "inputNome", "Nome completo");
    perfil->inputNickname = Campo(col, "Alcunha", "inputNickname", "Como quer ser conhecido");
    SceneStyle::AddCaption(col, "Email");
    engine::Text* email = SceneStyle::AddParagraph(col, "txtEmail", "", 28);
    email->color = SceneStyle::kAcento;
    perfil->txtEmail = email;
    engine::InputField* password = Campo(col, "Nova password (deixe vazio para manter a atual)",
                                         "inputPassword", "Nova password", true);
    PasswordVisibilityToggle::AttachTo(password);
    perfil->inputPassword = password;
    // Changing the password takes the current one as well: a session alone is not enough.
    engine::InputField* atual = Campo(col, "Password atual (para mudar a password)",
                                      "inputPasswordAtual", "Password atual", true);
    PasswordVisibilityToggle::AttachTo(atual);
    perfil->inputPasswordAtual = atual;
    // The rest of the form: below in a portrait window, beside in a landscape one.
    col = SceneStyle::NextPane(screen);
    perfil->inputContacto = Campo(col, "Contacto", "inputContacto", "Número de telemóvel");
    perfil->inputMorada = Campo(col, "Morada", "inputMorada", "Rua, número, andar");
    perfil->inputCodigoPostal = Campo(col, "Código Postal", "inputCodigoPostal", "1000-001");
    perfil->inputCidade = Campo(col, "Cidade", "inputCidade", "Cidade");

    SceneStyle::AddCaption(col, "Data de nascimento (dia, mês, ano)");
    engine::RectTransform* row = SceneStyle::AddRow(col, "LinhaDataNascimento", 80);
    engine::GameObject* r = &row->GetGameObject();
    engine::Dropdown* dia = engine::UiBuilder::AddDropdown(r, "dropdownDia", {});
    engine::Dropdown* mes = engine::UiBuilder::AddDropdown(r, "dropdownMes", {});
    engine::Dropdown* ano = engine::UiBuilder::AddDropdown(r, "dropdownAno", {});
    // Shares of the row's width, so the three lists never overlap in a narrower pane; the year
    // takes the most.
    const float partes[4] = {0, 0.29f, 0.58f, 1};
    engine::Dropdown* listas[3] = {dia, mes, ano};
    for (int i = 0; i < 3; ++i) {
        auto* rect = engine::RectTransform::Of(listas[i]->GetGameObject());
        rect->anchorMin = {partes[i], 0};
        rect->anchorMax = {partes[i + 1], 1};
        rect->SetOffsetMin({i == 0 ? 0.0f : 8.0f, 0});
        rect->SetOffsetMax({i == 2 ? 0.0f : -8.0f, 0});
    }
    perfil->dropdownDia = dia;
    perfil->dropdownMes = mes;
    perfil->dropdownAno = ano;
    engine::Handle<PerfilManager> p(perfil);
    for (engine::Dropdown* lista : {mes, ano})
        lista->onValueChanged.AddListener([p](int valor) {
            if (auto* c = p.Get()) c->AtualizarDropdownDia(valor);
        });

    SceneStyle::AddCaption(col, "Sexo");
    perfil->dropdownSexo = SceneStyle::AddDropdown(col, "dropdownSexo", SexoOpcoes::Todas());
    SceneStyle::AddCaption(col, "País");
    perfil->dropdownPais = SceneStyle::AddDropdown(col, "dropdownPais", PaisOpcoes::Todas());
    perfil->toggleSubscrever =
        SceneStyle::AddToggle(col, "toggleSubscrever", "Quero receber as novidades do jogo");

    // The feedback and the buttons stay in sight below the scrolling form: a player who saves
    // from anywhere in it sees the answer.
    engine::GameObject* rodape = SceneStyle::AddBottomColumn(screen, "Rodape", 280);
    perfil->txtFeedback = SceneStyle::AddFeedback(rodape);
    engine::Button* guardar = SceneStyle::AddPrimaryButton(rodape, "btnGuardar", "Guardar");
    guardar->onClick.AddListener([p] {
        if (auto* c = p.Get()) c->GuardarPerfil();
    });
    SceneStyle::AddForm(screen,
                        {perfil->inputNome.Get(), perfil->inputNickname.Get(), password,
                         perfil->inputContacto.Get(), perfil->inputMorada.Get(),
                         perfil->inputCodigoPostal.Get(), perfil->inputCidade.Get()},
                        guardar);
    engine::Button* voltar = SceneStyle::AddSecondaryButton(rodape, "btnVoltar", "Voltar");
    voltar->onClick.AddListener([p] {
        if (auto* c = p.Get()) c->VoltarMenu();
    });
    // In a landscape window the two buttons stand at the top corners, and the answer has the
    // whole width under the form.
    engine::GameObject* topo = screen.root;
    engine::RectTransform* g = engine::RectTransform::Of(guardar->GetGameObject());
    engine::RectTransform* v = engine::RectTransform::Of(voltar->GetGameObject());
    auto* layoutRodape = rodape->GetComponent<engine::VerticalLayout>();
    SceneStyle::OnShape(screen, [topo, rodape, g, v, layoutRodape](bool paisagem) {
        g->GetGameObject().SetParent(paisagem ? topo : rodape);
        v->GetGameObject().SetParent(paisagem ? topo : rodape);
        if (layoutRodape) layoutRodape->columns = 1;
        if (!paisagem) return;
        g->Place({1, 1}, {-40, -18}, {230, 78}, {1, 1});
        v->Place({0, 1}, {40, -18}, {230, 78}, {0, 1});
    });
}

}  // namespace agente
