// The guard slot of the request frame; the session guard by default.
#include "game/net/AuthGuard.h"

#include "game/account/AuthSessionGuard.h"

namespace agente {
namespace {
AuthGuard* installedGuard = nullptr;
}

AuthGuard& AuthGuard::Current() {
    static AuthSessionGuard sessionGuard;
    return installedGuard ? *installedGuard : sessionGuard;
}

void AuthGuard::Install(AuthGuard* guard) { installedGuard = guard; }

}  // namespace agente
