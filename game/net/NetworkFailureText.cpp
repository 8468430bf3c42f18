// Failure class to the player's text.
#include "game/net/NetworkFailureText.h"

#include "engine/net/Reachability.h"

namespace agente {

// Maps a response's failure class to the player's text, asking the device's reachability only when
// the class alone does not settle it.
std::string_view NetworkFailureText::For(const engine::HttpResponse& response,
                                         const engine::Reachability& reachability) {
    switch (response.failure) {
        case engine::HttpFailure::TimedOut:
            return kSemResposta;
        case engine::HttpFailure::HttpStatus:
            return kErroServidor;
        case engine::HttpFailure::BrokenAnswer:
            return kRespostaIlegivel;
        case engine::HttpFailure::NoConnection:
        // None shares this branch, so a response without a failure class still gets a text.
        case engine::HttpFailure::None:
            break;
    }
    return reachability.IsReachable() ? kSemLigacao : kSemRede;
}

}  // namespace agente
