// Run once at the start of the program, before any scene: secrets an earlier installation left
// in the plain preference file move into the protected store (or, when it refuses them, serve
// this run only), and protected values whose deletion was refused earlier (a token the player
// logged out of) are deleted now.
#pragma once

namespace engine {
class Preferences;
}

namespace agente {

class PlainSecretSweep {
public:
    PlainSecretSweep() = delete;

    // The remembered password, the registration's password drafts, the login token and the
    // pending mission's session token; saves the preference store when anything changed.
    static void AtStart(engine::Preferences& prefs);
};

}  // namespace agente
