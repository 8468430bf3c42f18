// The registration form: lists, draft, checks and the request.
#include "game/account/RegisterManager.h"

#include "engine/core/LocalDateTime.h"
#include "engine/core/WallClock.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Utf8.h"
#include "engine/util/Text.h"
#include "game/account/DataNascimentoListas.h"
#include "game/account/EmailRule.h"
#include "game/account/RegisterApi.h"
#include "game/nav/SceneNames.h"
#include "game/session/ProtectedPreference.h"
#include "game/session/SessionStore.h"

namespace agente {
namespace {

// Runs the registration form from opening to the server's answer. Start fills the birth-date lists
// before it restores the draft, because the draft stores list positions and not dates. Registar
// checks the fields in order, stops at the first refusal and sends the request, whose answer comes
// back in OnRegistoConcluido. Leaving for the terms or login scene saves the draft, while a
// successful registration deletes it. Plain fields go through the preference store and the two
// passwords through ProtectedPreference.
constexpr size_t kPasswordMinima = 8;
constexpr std::string_view kProtectedDrafts[] = {RegisterManager::kDraftPass,
                                                 RegisterManager::kDraftConf};

// A field the scene does not have reads as empty text, so a required one is refused as missing
// instead of being dereferenced.
std::string Texto(const engine::Handle<engine::InputField>& field) {
    return field ? field->GetText() : std::string();
}

// Returns an owned copy: Registar passes the temporary result of Texto, and a view into it would
// dangle.
std::string Trimmed(const std::string& text) {
    return std::string(engine::Trim(text));
}

}  // namespace

void RegisterManager::Start() {
    DataNascimentoListas::PreencherAnos(dropdownAno.Get(), Services().clock.LocalNow().year);
    DataNascimentoListas::PreencherMeses(dropdownMes.Get());
    AtualizarDropdownDiaInterno();
    if (btnTermosLink) {
        // The listener holds a handle instead of a bare this, so a click that comes after the
        // controller is gone does nothing.
        engine::Handle<RegisterManager> self(this);
        btnTermosLink->onClick.AddListener([self] {
            if (self) self->AbrirTermos();
        });
    }
    // Comes after the three lists are filled, since the saved positions need entries to point at.
    CarregarRascunho();
    SetFeedback("");
}

void RegisterManager::AtualizarDropdownDia(int /*valor*/) {
    AtualizarDropdownDiaInterno();
}

void RegisterManager::AtualizarDropdownDiaInterno() {
    DataNascimentoListas::AtualizarDias(dropdownDia.Get(), dropdownMes.Get(), dropdownAno.Get());
}

// Moves password drafts found under plain keys into the protected store. The preferences are saved
// once, after the loop, and just when a plain key was present.
void RegisterManager::MigrarRascunhoProtegido() {
    auto& prefs = Services().preferences;
    bool changed = false;
    for (std::string_view key : kProtectedDrafts) {
        if (!prefs.HasKey(key)) continue;
        ProtectedPreference(Services().preferences).MovePlainValue(key);
        changed = true;
    }
    if (changed) prefs.SaveOrLog();
}

// Migration runs first, so that GetSecret below already finds a password that was stored in the
// clear.
void RegisterManager::CarregarRascunho() {
    MigrarRascunhoProtegido();
    auto& prefs = Services().preferences;
    auto texto = [&](const engine::Handle<engine::InputField>& field, std::string_view key) {
        if (field) field->SetText(prefs.GetString(key));
    };
    auto segredo = [&](const engine::Handle<engine::InputField>& field, std::string_view key) {
        if (field) field->SetText(ProtectedPreference(Services().preferences).GetSecret(key));
    };
    // A key that was not saved keeps the list's current position. Setting without notification
    // keeps the list's listeners from running halfway through the restore.
    auto indice = [&](const engine::Handle<engine::Dropdown>& list, std::string_view key) {
        if (list) list->SetValueWithoutNotify(prefs.GetInt(key, list->Value()));
    };
    texto(inputNome, kDraftNome);
    texto(inputNickname, kDraftNick);
    texto(inputEmail, kDraftEmail);
    segredo(inputPassword, kDraftPass);
    segredo(inputConfirmPassword, kDraftConf);
    indice(dropdownSexo, kDraftSexo);
    indice(dropdownAno, kDraftAno);
    indice(dropdownMes, kDraftMes);
    // The day list depends on the month and year just restored, so it is rebuilt before the day is
    // applied: saved position 30 (day 31) needs a month that has 31 days.
    AtualizarDropdownDiaInterno();
    indice(dropdownDia, kDraftDia);
    // With no saved value the toggle keeps its present state; a saved value ticks it only when it
    // is 1.
    if (toggleAceitoTermos) {
        bool atual = toggleAceitoTermos->IsOn();
        toggleAceitoTermos->SetIsOn(prefs.GetInt(kDraftAceito, atual ? 1 : 0) == 1);
    }
}

// Missing text fields are stored as empty and missing lists as position 0, but a missing toggle
// leaves its earlier saved value alone.
void RegisterManager::GuardarRascunho() {
    auto& prefs = Services().preferences;
    auto indice = [](const engine::Handle<engine::Dropdown>& list) {
        return list ? list->Value() : 0;
    };
    prefs.SetString(kDraftNome, Texto(inputNome));
    prefs.SetString(kDraftNick, Texto(inputNickname));
    prefs.SetString(kDraftEmail, Texto(inputEmail));
    ProtectedPreference(Services().preferences).SetSecret(kDraftPass, Texto(inputPassword));
    ProtectedPreference(Services().preferences).SetSecret(kDraftConf, Texto(inputConfirmPassword));
    prefs.SetInt(kDraftSexo, indice(dropdownSexo));
    prefs.SetInt(kDraftDia, indice(dropdownDia));
    prefs.SetInt(kDraftMes, indice(dropdownMes));
    prefs.SetInt(kDraftAno, indice(dropdownAno));
    if (toggleAceitoTermos) prefs.SetInt(kDraftAceito, toggleAceitoTermos->IsOn() ? 1 : 0);
    prefs.SaveOrLog();
}

// kDraftKeys also names the two password keys, which clears plain copies, and Forget then handles
// the protected ones. Nothing is saved here: the caller must save afterwards.
void RegisterManager::ApagarRascunho() {
    auto& prefs = Services().preferences;
    for (std::string_view key : kDraftKeys) prefs.DeleteKey(key);
    for (std::string_view key : kProtectedDrafts)
        ProtectedPreference(Services().preferences).Forget(key);
}

void RegisterManager::SetFeedback(const std::string& text) {
    if (!txtFeedback) return;
    txtFeedback->color = engine::Color::Green();
    txtFeedback->SetText(text);
}

// A refusal drawn in the success green reads as a success: refusals take the error colour.
void RegisterManager::SetFeedbackErro(const std::string& text) {
    if (!txtFeedback) return;
    txtFeedback->color = engine::Color::Red();
    txtFeedback->SetText(text);
}

void RegisterManager::Registar() {
    SetFeedback("");
    if (toggleAceitoTermos && !toggleAceitoTermos->IsOn())
        return SetFeedbackErro("Para registar, tem de aceitar os termos e condições.");

    std::string nome = Trimmed(Texto(inputNome));
    std::string nickname = Trimmed(Texto(inputNickname));
    std::string email = Trimmed(Texto(inputEmail));
    // The password is not trimmed, so spaces at its ends count and are sent; one made only of
    // blanks is refused below.
    std::string password = Texto(inputPassword);
    if (nome.empty()) return SetFeedbackErro("O nome é obrigatório.");
    if (nickname.empty()) return SetFeedbackErro("A alcunha é obrigatória.");
    if (email.empty()) return SetFeedbackErro("O email é obrigatório.");
    if (!EmailRule::IsValidEmail(email)) return SetFeedbackErro("Email inválido.");
    if (engine::IsBlank(password)) return SetFeedbackErro("A password é obrigatória.");
    // Counts characters and not bytes: "ação123" takes 9 bytes in UTF-8 but has 7 characters, so
    // it is refused.
    if (engine::Utf8::Count(password) < kPasswordMinima)
        return SetFeedbackErro("A password deve ter pelo menos 8 caracteres.");
    if (Texto(inputConfirmPassword) != password)
        return SetFeedbackErro("As passwords não coincidem.");
    if (!dropdownDia || !dropdownMes || !dropdownAno)
        return SetFeedbackErro("Dropdowns de nascimento não estão configurados.");

    // List positions start at 0, so month position 1 is February and day position 29 is day 30.
    // That pair exceeds DaysInMonth and is refused, even if the day list was not rebuilt in time.
    std::optional<int> ano = DataNascimentoListas::AnoEscolhido(dropdownAno.Get());
    int mes = dropdownMes->Value() + 1;
    int dia = dropdownDia->Value() + 1;
    if (!ano || dia > engine::DaysInMonth(*ano, mes))
        return SetFeedbackErro("Data de nascimento inválida.");
    // Age is taken on the device's local date, and the strict comparison lets a player through
    // whose age equals kIdadeMinima.
    engine::LocalDateTime hoje = Services().clock.LocalNow();
    if (DataNascimentoListas::Idade(*ano, mes, dia, hoje.year, hoje.month, hoje.day) <
        DataNascimentoListas::kIdadeMinima)
        return SetFeedbackErro("É necessário ter pelo menos 18 anos.");

    RegisterApi* api = RegisterApi::Instance(GetWorld());
    if (!api) return SetFeedbackErro("Erro: RegisterApi não encontrado.");

    std::string sexo = dropdownSexo ? Trimmed(dropdownSexo->CaptionText()) : std::string();
    std::string data = DataNascimentoListas::FormatarData(*ano, mes, dia);
    SetFeedback("A registar...");
    // The routine lives on this controller: leaving the scene drops it and its callback.
    StartRoutine(
        api->Register(nome, nickname, email, password, "", data, sexo, "", "", "Portugal", "",
                      [this](bool ok, std::optional<RegisterResponse> r, const std::string& msg) {
                          OnRegistoConcluido(ok, std::move(r), msg);
                      }));
}

void RegisterManager::OnRegistoConcluido(bool ok, std::optional<RegisterResponse> resp,
                                         const std::string& msg) {
    // Success needs all three: the callback's flag, a record, and the record's own ok. Otherwise
    // the form and its draft stay as they are for another try.
    if (ok && resp && resp->ok) {
        ApagarRascunho();
        // The server says whether the account still waits for its email confirmation; an
        // account it confirmed already must not send the player to the mailbox.
        std::string mensagem =
            engine::IsBlank(resp->msg) ? std::string(kContaCriadaMsg) : resp->msg;
        SetFeedback(mensagem);
        // The login scene replaces this one at once: it shows the message when it opens.
        auto& prefs = Services().preferences;
        // This save also writes out the key deletions made by ApagarRascunho, so it must come
        // before the scene change.
        prefs.SetString(SessionStore::kLoginSuccessMsg, mensagem);
        prefs.SaveOrLog();
        GetWorld().LoadScene(SceneNames::kLoginScene);
        return;
    }
    SetFeedbackErro(engine::IsBlank(msg) ? "Não foi possível efetuar o registo." : msg);
}

void RegisterManager::Voltar() {
    GuardarRascunho();
    GetWorld().LoadScene(SceneNames::kLoginScene);
}

void RegisterManager::AbrirTermos() {
    GuardarRascunho();
    GetWorld().LoadScene(SceneNames::kTermosScene);
}

}  // namespace agente
