// The registration scene's controller: the form with its birth-date lists, the draft kept across
// visits to the terms and login scenes (passwords in the protected store), the local checks, and
// the request to the server.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/account/RegisterResponse.h"

namespace agente {

class RegisterManager : public engine::Component {
public:
    // Screen elements; every one is optional.
    engine::Handle<engine::InputField> inputNome;
    engine::Handle<engine::InputField> inputNickname;
    engine::Handle<engine::InputField> inputEmail;
    engine::Handle<engine::InputField> inputPassword;
    engine::Handle<engine::InputField> inputConfirmPassword;
    engine::Handle<engine::Dropdown> dropdownSexo;
    engine::Handle<engine::Dropdown> dropdownDia;
    engine::Handle<engine::Dropdown> dropdownMes;
    engine::Handle<engine::Dropdown> dropdownAno;
    engine::Handle<engine::Toggle> toggleAceitoTermos;
    engine::Handle<engine::Button> btnTermosLink;
    engine::Handle<engine::Text> txtFeedback;

    // Draft keys. The two password drafts live in the protected credential store.
    static constexpr std::string_view kDraftNome = "draft_reg_nome";
    static constexpr std::string_view kDraftNick = "draft_reg_nick";
    static constexpr std::string_view kDraftEmail = "draft_reg_email";
    static constexpr const char* kContaCriadaMsg =
        "Conta criada com sucesso. Verifique o seu email para validar a conta.";
    static constexpr std::string_view kDraftPass = "draft_reg_pass";
    static constexpr std::string_view kDraftConf = "draft_reg_conf";
    static constexpr std::string_view kDraftSexo = "draft_reg_sexo";
    static constexpr std::string_view kDraftDia = "draft_reg_dia";
    static constexpr std::string_view kDraftMes = "draft_reg_mes";
    static constexpr std::string_view kDraftAno = "draft_reg_ano";
    static constexpr std::string_view kDraftAceito = "draft_reg_aceito";
    static constexpr std::array<std::string_view, 10> kDraftKeys = {
        kDraftNome, kDraftNick, kDraftEmail, kDraftPass, kDraftConf,
        kDraftSexo, kDraftDia,  kDraftMes,   kDraftAno,  kDraftAceito};

    // The register button.
    void Registar();
    // Rebuilds the day list for the chosen month and year (the argument is ignored).
    void AtualizarDropdownDia(int valor);
    // Saves the draft and opens the login scene.
    void Voltar();
    // The terms link: saves the draft and opens the terms scene.
    void AbrirTermos();
    // The registration's completion callback.
    void OnRegistoConcluido(bool ok, std::optional<RegisterResponse> resp, const std::string& msg);

protected:
    void Start() override;

private:
    void AtualizarDropdownDiaInterno();
    void MigrarRascunhoProtegido();
    void CarregarRascunho();
    void GuardarRascunho();
    void ApagarRascunho();
    void SetFeedback(const std::string& text);
    void SetFeedbackErro(const std::string& text);
};

}  // namespace agente
