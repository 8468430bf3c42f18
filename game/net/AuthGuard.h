// What the request frame calls when a guarded answer says the session is gone. The guard is a
// component the game places among the boot scene's kept objects (the accounts subsystem's session
// guard); the frame uses the guard its world holds.
#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {
class World;
}

namespace agente {

class AuthGuard : public engine::Component {
public:
    virtual bool IsAuthError(std::string_view msg) const = 0;
    virtual void ForceLogoutToLogin(const std::string& message) = 0;

    // The guard placed in `world` (hidden objects included), or nullptr when none was placed.
    static AuthGuard* In(const engine::World& world);
};

// The message of a forced logout after a guarded answer.
inline constexpr const char* kSessaoExpiradaMsg = "A sua sessão expirou. Faça login novamente.";

}  // namespace agente
