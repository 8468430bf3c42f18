// The player's words for a request that failed: one European Portuguese text per failure class.
// The transport's own description (in English, with addresses and timings) goes to the log only.
#pragma once
#include <string>
#include <string_view>

#include "engine/net/HttpResponse.h"

namespace engine {
class Reachability;
}

namespace agente {

class NetworkFailureText {
public:
    // The device has no network at all.
    static constexpr std::string_view kSemRede =
        "Sem ligação à internet. Ligue o dispositivo a uma rede e tente novamente.";
    // The network is there, but the server could not be reached (stopped, or unknown address).
    static constexpr std::string_view kSemLigacao =
        "Não foi possível contactar o servidor do jogo. Pode estar parado; tente novamente daqui "
        "a pouco.";
    static constexpr std::string_view kSemResposta =
        "O servidor do jogo não respondeu a tempo. Tente novamente.";
    // The server answered with an error status.
    static constexpr std::string_view kErroServidor =
        "O servidor do jogo recusou o pedido. Tente mais tarde.";
    static constexpr std::string_view kRespostaIlegivel =
        "A resposta do servidor não pôde ser lida. Tente novamente.";
    // What follows a client's parse-failure prefix ("Erro a interpretar JSON: ").
    static constexpr std::string_view kJsonIlegivel = "a resposta do servidor não é válida.";

    // The text for a failed response's class; a request that never reached the server reads as
    // no network when the device has none (by the run's `reachability`).
    static std::string_view For(const engine::HttpResponse& response,
                                const engine::Reachability& reachability);
};

}  // namespace agente
