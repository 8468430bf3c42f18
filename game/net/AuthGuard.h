// What the request frame calls when a guarded answer says the session is gone. The game installs
// the session guard of the accounts subsystem; tests may install their own.
#pragma once
#include <string>
#include <string_view>

namespace agente {

class AuthGuard {
public:
    virtual ~AuthGuard() = default;
    virtual bool IsAuthError(std::string_view msg) const = 0;
    virtual void ForceLogoutToLogin(const std::string& message) = 0;

    // The guard in force (the session guard unless a test installed another).
    static AuthGuard& Current();
    static void Install(AuthGuard* guard);
};

// The message of a forced logout after a guarded answer.
inline constexpr const char* kSessaoExpiradaMsg = "A sua sessão expirou. Faça login novamente.";

}  // namespace agente
