// The logged-in player's session in the preference store (the eleven session keys, remember-me,
// the two messages waiting for the login scene) and the local logouts shared by every place that
// ends a session. The login token itself lives in the protected store; its key holds a marker.
// Built on the run's preference store: `SessionStore session(Services().preferences);`.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Preferences;
}

namespace agente {

class SessionStore {
public:
    explicit SessionStore(engine::Preferences& prefs) : prefs_(prefs) {}

    // The balance as every screen writes it.
    static std::string TextoSaldo(int saldo);

    // The session keys a login writes (both spellings of nickname, email and the balance).
    static constexpr std::string_view kIdUsuario = "id_usuario";
    static constexpr std::string_view kNome = "Nome";
    static constexpr std::string_view kNicknameTitle = "Nickname";
    static constexpr std::string_view kNickname = "nickname";
    static constexpr std::string_view kEmailTitle = "Email";
    static constexpr std::string_view kEmail = "email";
    static constexpr std::string_view kNumeroTokens = "numero_tokens";
    static constexpr std::string_view kTokens = "tokens";
    static constexpr std::string_view kSessaoAtiva = "sessao_ativa";
    static constexpr std::string_view kAuthToken = "auth_token";
    static constexpr std::string_view kSessaoExpiraEm = "sessao_expira_em";

    // The eleven session keys, in the order they are cleared.
    static constexpr std::array<std::string_view, 11> kSessionKeys = {
        kIdUsuario,    kNome,   kNicknameTitle, kNickname,  kEmailTitle,    kEmail,
        kNumeroTokens, kTokens, kSessaoAtiva,   kAuthToken, kSessaoExpiraEm};

    static constexpr std::string_view kRememberMe = "rememberMe";
    static constexpr std::string_view kSavedEmail = "saved_email";
    static constexpr std::string_view kSavedPassword = "saved_password";
    static constexpr std::string_view kLoginPendingErrorMsg = "login_pending_error_msg";
    static constexpr std::string_view kLoginSuccessMsg = "login_success_msg";

    // The player's accessibility choices ("Configurações"): the text size in percent (100, 125
    // or 150), reduced motion (1: no camera sway, nothing spinning) and colour-blind-safe
    // markers (1). Device choices: no logout touches them. Acessibilidade reads and writes them.
    static constexpr std::string_view kTamanhoTexto = "acessibilidade_tamanho_texto";
    static constexpr std::string_view kMovimentoReduzido = "acessibilidade_movimento_reduzido";
    static constexpr std::string_view kMarcadoresDaltonismo =
        "acessibilidade_marcadores_daltonismo";

    // The logged-in player's id, 0 when none is stored.
    int IdUsuario() const;
    // The balance: "numero_tokens", else its copy "tokens" (a store written by an older
    // installation), else 0.
    int Saldo() const;
    // Stores the balance under "numero_tokens" and its copy "tokens", which always hold the same
    // value (no save).
    void GuardarSaldo(int saldo);

    // Deletes the eleven session keys, the protected token with them (no save).
    void DeleteSessionKeys();
    // Deletes the eleven session keys and saves: the clearing at the start of every login
    // attempt and of every logout.
    void ClearSession();

    // The stored login token ("" when there is none).
    std::string AuthToken();
    bool HasAuthToken();
    // Stores the token (protected); a blank one deletes the key. No save.
    void SetAuthToken(std::string_view token);

    // Whether "rememberMe" is 1.
    bool RememberMe();
    // Deletes the remembered password from the protected store and the plain store (no save).
    void DeleteSavedPassword();
    // The remembered password from the protected store ("" when none).
    std::string SavedPassword();
    void SetSavedPassword(const std::string& password);
    // Moves a plain "saved_password" left by an earlier installation into the protected store
    // and deletes the plain key (saved). True when something was moved.
    bool MigratePlainSavedPassword();

    // The local logout of the main menu, the gameplay scene and the login scene: deletes the
    // session keys; with remember-me on both remembered fields stay, otherwise remember-me is
    // set to 0 and both are deleted. Saves.
    void LocalLogoutKeepingRememberMe();
    // The local logout that forgets the remembered password in every case: the forced logout
    // (savedEmail absent: the remembered email stays) and the one after a password change
    // (savedEmail: the profile's email becomes the remembered one). With remember-me off,
    // remember-me is set to 0 and the email is deleted too. Saves.
    void LocalLogoutForgettingPassword(std::optional<std::string> savedEmail = std::nullopt);

private:
    engine::Preferences& prefs_;
};

}  // namespace agente
