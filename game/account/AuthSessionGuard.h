// Recognises a server message that means the session is gone, and ends the session locally,
// sending the player to the login scene with a message.
#pragma once
#include <string>
#include <string_view>

#include "game/net/AuthGuard.h"

namespace agente {

class AuthSessionGuard : public AuthGuard {
public:
    static bool IsAuthErrorMsg(std::string_view msg);
    static void ForceLogout(const std::string& message);

    bool IsAuthError(std::string_view msg) const override { return IsAuthErrorMsg(msg); }
    void ForceLogoutToLogin(const std::string& message) override { ForceLogout(message); }
};

}  // namespace agente
