// Recognises a server message that means the session is gone, and ends the session locally,
// sending the player to the login scene with a message. The boot scene's kept objects place it;
// the request frame uses it as its world's guard.
#pragma once
#include <string>
#include <string_view>

#include "game/net/AuthGuard.h"

namespace engine {
class World;
}

namespace agente {

class AuthSessionGuard : public AuthGuard {
public:
    static constexpr const char* kName = "AuthSessionGuard";

    static bool IsAuthErrorMsg(std::string_view msg);
    // Ends the session in `world`'s preference store and opens the login scene there.
    static void ForceLogout(engine::World& world, const std::string& message);

    bool IsAuthError(std::string_view msg) const override { return IsAuthErrorMsg(msg); }
    void ForceLogoutToLogin(const std::string& message) override;
};

}  // namespace agente
