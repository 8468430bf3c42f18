// The profile screen.
#include "game/menu/PerfilManager.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"
#include "engine/util/DateParse.h"
#include "engine/util/Text.h"
#include "game/account/DataNascimentoListas.h"
#include "game/menu/PerfilApi.h"
#include "game/nav/SceneNames.h"
#include "game/net/ApiResultHolder.h"
#include "game/session/SessionStore.h"

namespace agente {
namespace {

// A field the scene does not have reads as empty text, so the checks in GuardarPerfil treat it
// like one left blank.
std::string Texto(const engine::Handle<engine::InputField>& input) {
    return input ? input->GetText() : std::string();
}

std::string Aparado(std::string_view text) {
    return std::string(engine::Trim(text));
}

// Takes the text the list shows, not its index, because the profile carries sex and country as
// text. A missing list gives empty text.
std::string Escolhido(const engine::Handle<engine::Dropdown>& lista) {
    return lista ? Aparado(lista->CaptionText()) : std::string();
}

// Skips a field that is not there, which lets OnPerfilRecebido fill the form without testing each
// handle.
void Preencher(const engine::Handle<engine::InputField>& input, const std::string& value) {
    if (auto* i = input.Get()) i->SetText(value);
}

}  // namespace

// The date lists are filled before the profile is requested, because the answer can only select
// options that already exist. The day list comes after the year and month lists it is built from.
void PerfilManager::Start() {
    // The player's internal id means nothing to them: the title names the screen.
    if (auto* t = txtTitulo.Get()) t->SetText("O seu perfil");
    DataNascimentoListas::PreencherAnos(dropdownAno.Get(), Services().clock.LocalNow().year);
    DataNascimentoListas::PreencherMeses(dropdownMes.Get());
    AtualizarDropdownDia(0);
    CarregarPerfilApi();
}

// Sets the colour on each call, since an earlier refusal may have left the label red. Empty text
// clears the message.
void PerfilManager::Feedback(const std::string& text) {
    if (auto* t = txtFeedback.Get()) {
        t->SetText(text);
        t->color = engine::Color::Green();
    }
}

// A refusal drawn in the success green reads as a success: refusals take the error colour.
void PerfilManager::FeedbackErro(const std::string& text) {
    if (auto* t = txtFeedback.Get()) {
        t->SetText(text);
        t->color = engine::Color::Red();
    }
}

void PerfilManager::AtualizarDropdownDia(int /*valor*/) {
    DataNascimentoListas::AtualizarDias(dropdownDia.Get(), dropdownMes.Get(), dropdownAno.Get());
}

void PerfilManager::CarregarPerfilApi() {
    // No stored id reads as -1, so a missing, zero or negative id stops here and no request is
    // sent.
    if (Services().preferences.GetInt(SessionStore::kIdUsuario, -1) <= 0) {
        FeedbackErro("Sessão inválida.");
        return;
    }
    PerfilApi* api = PerfilApi::Instance(GetWorld());
    if (!api) {
        FeedbackErro("Erro: PerfilApi não encontrado.");
        return;
    }
    Feedback("A carregar perfil...");
    StartRoutine(
        api->GetPerfil([this](bool ok, std::optional<PerfilDTO> perfil, const std::string& msg) {
            OnPerfilRecebido(ok, std::move(perfil), msg);
        }));
}

// Looks for the option by text and selects its index: " portugal " finds "Portugal". When nothing
// matches, the list keeps its present selection.
void PerfilManager::SelecionarDropdownPorTexto(engine::Dropdown* lista, const std::string& texto) {
    if (!lista || engine::IsBlank(texto)) return;
    std::string procurado = engine::ToLowerInvariant(engine::Trim(texto));
    const auto& opcoes = lista->Options();
    for (size_t i = 0; i < opcoes.size(); ++i) {
        if (engine::ToLowerInvariant(engine::Trim(opcoes[i].text)) == procurado) {
            lista->SetValue(int(i));
            return;
        }
    }
}

void PerfilManager::OnPerfilRecebido(bool ok, std::optional<PerfilDTO> perfil,
                                     const std::string& msg) {
    // An ok answer without a profile counts as a failure too. The player sees a fixed text, while
    // the server's message goes to the log.
    if (!ok || !perfil) {
        FeedbackErro("Não foi possível carregar o perfil.");
        engine::Log::Warning("[PerfilManager] Falha ao carregar perfil: " + msg);
        return;
    }
    // The profile moves into the member first, and p then refers to that stored copy, not to the
    // emptied parameter.
    perfilAtual = std::move(perfil);
    const PerfilDTO& p = *perfilAtual;
    Preencher(inputNome, p.nome);
    Preencher(inputNickname, p.nickname);
    Preencher(inputContacto, p.numero_contacto);
    Preencher(inputMorada, p.morada);
    Preencher(inputCodigoPostal, p.codigo_postal);
    Preencher(inputCidade, p.cidade);
    // The email is shown in a text label, so it is escaped to keep characters in it from being
    // read as markup. The input fields get their values as they are.
    if (auto* t = txtEmail.Get()) t->SetText(engine::RichText::Escape(p.email));
    // Both password fields start empty, because GuardarPerfil takes any text in inputPassword as a
    // wish to change the password.
    Preencher(inputPassword, "");
    Preencher(inputPasswordAtual, "");
    if (auto* t = toggleSubscrever.Get()) {
        // A profile without the member counts as subscribed; an empty text does not.
        t->SetIsOn(engine::ToUpperInvariant(p.subscrito.value_or("S")) == "S");
    }
    if (!engine::IsBlank(p.data_nascimento)) {
        if (auto data = engine::ParseLocalDateTime(p.data_nascimento)) {
            // Year and month must be selected before the day list is rebuilt, and the day last.
            // For 2004-02-29, day 29 has to be looked up in the list made for February 2004. The
            // numbers are searched without leading zeros, so day 09 is looked up as "9".
            SelecionarDropdownPorTexto(dropdownAno.Get(), std::to_string(data->year));
            SelecionarDropdownPorTexto(dropdownMes.Get(), std::to_string(data->month));
            AtualizarDropdownDia(0);
            SelecionarDropdownPorTexto(dropdownDia.Get(), std::to_string(data->day));
        }
    }
    SelecionarDropdownPorTexto(dropdownSexo.Get(), p.sexo);
    SelecionarDropdownPorTexto(dropdownPais.Get(), p.pais);
    Feedback("");
}

// Counts bytes, which equal characters for the accepted form: in "1000-001" index 4 is the hyphen
// and the other seven are digits. The bytes of an accented letter fall outside '0' to '9' and are
// refused.
bool PerfilManager::CodigoPostalValido(std::string_view texto) {
    if (texto.size() != 8) return false;
    for (size_t i = 0; i < texto.size(); ++i) {
        bool hifen = i == 4;
        if (hifen ? texto[i] != '-' : (texto[i] < '0' || texto[i] > '9')) return false;
    }
    return true;
}

// Runs the checks in order and stops at the first that fails, with its message. perfilAtual is
// changed only once they have all passed, and the requests then run in GuardarPerfilEPassword.
void PerfilManager::GuardarPerfil() {
    Feedback("");
    if (!perfilAtual) return FeedbackErro("Perfil ainda não carregado.");
    std::string nome = Aparado(Texto(inputNome));
    std::string nickname = Aparado(Texto(inputNickname));
    // The screen only displays the email, so it comes from the loaded profile and not from a
    // field.
    std::string email = Aparado(perfilAtual->email);
    std::string codigoPostal = Aparado(Texto(inputCodigoPostal));
    if (nome.empty()) return FeedbackErro("O nome é obrigatório.");
    if (nickname.empty()) return FeedbackErro("A alcunha é obrigatória.");
    if (email.empty()) return FeedbackErro("Email do perfil inválido.");
    // The postal code is optional: an empty one passes, but one that is given must have the full
    // form.
    if (!codigoPostal.empty() && !CodigoPostalValido(codigoPostal))
        return FeedbackErro("Código Postal inválido. Ex: 1000-001");

    std::optional<int> ano = DataNascimentoListas::AnoEscolhido(dropdownAno.Get());
    // List indexes start at 0 and months at 1, so index 1 is month 2. A missing list gives 0.
    int mes = dropdownMes ? dropdownMes->Value() + 1 : 0;
    int dia = dropdownDia ? dropdownDia->Value() + 1 : 0;
    engine::LocalDateTime nascimento{ano.value_or(0), mes, dia, 0, 0, 0, 0};
    // The test of ano comes first and returns, which is what allows *ano to be read further down.
    if (!ano || !dropdownMes || !dropdownDia || !engine::IsValidLocalDateTime(nascimento))
        return FeedbackErro("Data de nascimento inválida.");
    engine::LocalDateTime hoje = Services().clock.LocalNow();
    if (DataNascimentoListas::Idade(*ano, mes, dia, hoje.year, hoje.month, hoje.day) <
        DataNascimentoListas::kIdadeMinima)
        return FeedbackErro("É necessário ter pelo menos 18 anos.");

    std::string novaPassword = Aparado(Texto(inputPassword));
    // Counts characters, not bytes: "ações123" has 8 and passes, though it takes 10 bytes in
    // UTF-8.
    if (!novaPassword.empty() && engine::Utf8::Count(novaPassword) < 8)
        return FeedbackErro("A nova password deve ter pelo menos 8 caracteres.");
    // The current password is used as typed, here and in the request, while the new one is
    // trimmed.
    if (!novaPassword.empty() && Texto(inputPasswordAtual).empty())
        return FeedbackErro("Indique a password atual para a mudar.");

    std::string data = DataNascimentoListas::FormatarData(*ano, mes, dia);
    // Writes straight into the stored profile, which the save routine sends. Members without a
    // field here, such as id_usuario, keep their loaded values.
    PerfilDTO& p = *perfilAtual;
    p.nome = nome;
    p.nickname = nickname;
    p.email = email;
    // The contact number goes as typed; the other free texts are trimmed.
    p.numero_contacto = Texto(inputContacto);
    p.morada = Aparado(Texto(inputMorada));
    p.codigo_postal = codigoPostal;
    p.cidade = Aparado(Texto(inputCidade));
    // A missing toggle is saved as "N", unlike a missing member on loading, which counts as "S".
    p.subscrito = std::string(1, toggleSubscrever && toggleSubscrever->IsOn() ? 'S' : 'N');
    p.data_nascimento = data;
    p.sexo = Escolhido(dropdownSexo);
    p.pais = Escolhido(dropdownPais);

    // Tested before the routine starts, because the routine skips its request without the api and
    // could then show only the general error.
    if (!PerfilApi::Instance(GetWorld())) return FeedbackErro("Erro: PerfilApi não encontrado.");
    Feedback("A guardar perfil...");
    StartRoutine(GuardarPerfilEPassword());
}

// Sends the profile first and the password only if the profile was accepted. It ends in one of
// four ways besides a frozen scene: profile refused, profile saved alone, both saved with a
// logout, or profile saved with the password refused.
engine::Routine PerfilManager::GuardarPerfilEPassword() {
    ApiStatusHolder perfil;
    if (const PerfilApi* api = PerfilApi::Instance(GetWorld())) {
        // Awaited as a named routine: no temporary of the call lives across the wait.
        engine::Routine pedido = api->UpdatePerfil(*perfilAtual, perfil.Callback());
        co_await pedido;
    }
    // A lost session ended the scene.
    if (GetGameObject().Frozen()) co_return;
    // A request that did not finish is treated like a refused one. The server's message is shown
    // when there is one.
    if (!perfil.finished || !perfil.ok) {
        FeedbackErro(engine::IsBlank(perfil.message) ? "Erro ao guardar perfil." : perfil.message);
        co_return;
    }
    std::string novaPassword = Aparado(Texto(inputPassword));
    if (novaPassword.empty()) {
        OnPerfilGuardado(true, perfil.message);
        co_return;
    }
    // The profile is saved from here on, whatever becomes of the password: the device keeps the
    // saved nickname and email now, so the menu greets with what the server holds.
    GuardarSessaoDoPerfil();
    ApiStatusHolder password;
    if (const PerfilApi* api = PerfilApi::Instance(GetWorld())) {
        engine::Routine pedido =
            api->UpdatePassword(Texto(inputPasswordAtual), novaPassword, password.Callback());
        co_await pedido;
    }
    if (GetGameObject().Frozen()) co_return;
    if (password.finished && password.ok) {
        Preencher(inputPassword, "");
        Preencher(inputPasswordAtual, "");
        ForcarLogoutAposMudancaPassword();
        co_return;
    }
    // Half of it went through: say which half, so a refused password does not read as a lost
    // profile.
    FeedbackErro(TextoGuardadoParcial(password.message));
}

// With no reason the sentence ends in a full stop. With the reason "X" it ends in ": X", with
// nothing added after it.
std::string PerfilManager::TextoGuardadoParcial(const std::string& motivoPassword) {
    return "Os dados do perfil foram guardados. A password não foi alterada" +
           (engine::IsBlank(motivoPassword) ? std::string(".") : ": " + motivoPassword);
}

void PerfilManager::GuardarSessaoDoPerfil() {
    if (!perfilAtual) return;
    auto& prefs = Services().preferences;
    prefs.SetString(SessionStore::kNicknameTitle, perfilAtual->nickname);
    prefs.SetString(SessionStore::kNickname, perfilAtual->nickname);
    prefs.SetString(SessionStore::kEmailTitle, perfilAtual->email);
    prefs.SetString(SessionStore::kEmail, perfilAtual->email);
    // One save covers the four keys set above.
    prefs.SaveOrLog();
}

void PerfilManager::OnPerfilGuardado(bool ok, const std::string& msg) {
    if (ok) GuardarSessaoDoPerfil();
    Feedback(msg);
}

void PerfilManager::ForcarLogoutAposMudancaPassword() {
    SessionStore(Services().preferences)
        .LocalLogoutForgettingPassword(perfilAtual ? perfilAtual->email : std::string());
    auto& prefs = Services().preferences;
    // Set after the logout, so that clearing the session comes first, and saved before the login
    // scene loads.
    prefs.SetString(SessionStore::kLoginSuccessMsg, kPasswordAtualizadaMsg);
    prefs.SaveOrLog();
    GetWorld().LoadScene(SceneNames::kLoginScene);
}

// Starts no save, so edits not yet sent are dropped.
void PerfilManager::VoltarMenu() {
    GetWorld().LoadScene(SceneNames::kMainMenuScene);
}

}  // namespace agente
