// The logged-in player's session in the preference store: the eleven session keys, the
// remember-me keys and the two messages waiting for the login scene.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace agente {

class SessionStore {
public:
    // The eleven session keys, in the order they are cleared.
    static constexpr std::array<std::string_view, 11> kSessionKeys = {
        "id_usuario", "Nome", "Nickname", "nickname", "Email", "email",
        "numero_tokens", "tokens", "sessao_ativa", "auth_token", "sessao_expira_em"};

    static constexpr std::string_view kRememberMe = "rememberMe";
    static constexpr std::string_view kSavedEmail = "saved_email";
    static constexpr std::string_view kSavedPassword = "saved_password";
    static constexpr std::string_view kLoginPendingErrorMsg = "login_pending_error_msg";
    static constexpr std::string_view kLoginSuccessMsg = "login_success_msg";

    // Deletes the eleven session keys (no save).
    static void DeleteSessionKeys();
    // Deletes the remembered password from the protected store and the plain store.
    static void DeleteSavedPassword();
    // The remembered password from the protected store ("" when none).
    static std::string SavedPassword();
    static void SetSavedPassword(const std::string& password);
    // Moves a plain "saved_password" left by an earlier installation into the protected store
    // and deletes the plain key. True when something was moved.
    static bool MigratePlainSavedPassword();

    // The local logout shared by the main menu, the gameplay scene and the login scene: deletes
    // the session keys; with remember-me on both remembered fields stay, otherwise remember-me is
    // set to 0 and both are deleted. Saves.
    static void LocalLogoutKeepingRememberMe();
};

}  // namespace agente
