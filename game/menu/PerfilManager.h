// The profile screen's controller: loads the player's profile, fills the form (date-of-birth,
// sex and country lists), checks and saves it, and changes the password, after which the
// session ends and the player logs in again with the new one.
#pragma once
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/PerfilDTO.h"

namespace agente {

class PerfilManager : public engine::Component {
public:
    engine::Handle<engine::InputField> inputNome;
    engine::Handle<engine::InputField> inputNickname;
    engine::Handle<engine::Text> txtEmail;
    engine::Handle<engine::InputField> inputPassword;
    engine::Handle<engine::InputField> inputPasswordAtual;
    engine::Handle<engine::InputField> inputContacto;
    engine::Handle<engine::InputField> inputMorada;
    engine::Handle<engine::InputField> inputCodigoPostal;
    engine::Handle<engine::InputField> inputCidade;
    engine::Handle<engine::Dropdown> dropdownDia;
    engine::Handle<engine::Dropdown> dropdownMes;
    engine::Handle<engine::Dropdown> dropdownAno;
    engine::Handle<engine::Dropdown> dropdownSexo;
    engine::Handle<engine::Dropdown> dropdownPais;
    engine::Handle<engine::Toggle> toggleSubscrever;
    engine::Handle<engine::Text> txtFeedback;
    engine::Handle<engine::Text> txtTitulo;
    // The profile as loaded, then as edited; absent until loaded.
    std::optional<PerfilDTO> perfilAtual;

    static constexpr const char* kPasswordAtualizadaMsg =
        "Password atualizada com sucesso. Faça login novamente.";

    // The save button.
    void GuardarPerfil();
    // The back button.
    void VoltarMenu();
    // Rebuilds the day list (bound to the month and year lists; the argument is ignored).
    void AtualizarDropdownDia(int valor);
    // The profile request's callback.
    void OnPerfilRecebido(bool ok, std::optional<PerfilDTO> perfil, const std::string& msg);
    // After the profile was saved: the session's nickname and email follow it.
    void OnPerfilGuardado(bool ok, const std::string& msg);
    // A profile saved with its password change refused: what was saved and what was not.
    static std::string TextoGuardadoParcial(const std::string& motivoPassword);
    // The logout after a password change: the session keys go, the remembered password goes,
    // the profile's email is remembered with remember-me on, and the login scene opens with the
    // information message.
    void ForcarLogoutAposMudancaPassword();

    // Selects the first option equal to `texto` (both trimmed, letter case ignored); nothing
    // without the list, for blank text, or when no option matches.
    static void SelecionarDropdownPorTexto(engine::Dropdown* lista, const std::string& texto);
    // Four digits, a hyphen, three digits: the whole text.
    static bool CodigoPostalValido(std::string_view texto);

protected:
    void Start() override;

private:
    // The saved nickname and email into the session keys.
    void GuardarSessaoDoPerfil();
    void CarregarPerfilApi();
    engine::Routine GuardarPerfilEPassword();
    void Feedback(const std::string& text);
    void FeedbackErro(const std::string& text);
};

}  // namespace agente
