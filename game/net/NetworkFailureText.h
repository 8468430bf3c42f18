// The player's words for a request that failed: one European Portuguese text per failure class.
// The transport's own description (in English, with addresses and timings) goes to the log only.
#pragma once
#include <string>
#include <string_view>

#include "engine/net/HttpResponse.h"

namespace agente {

class NetworkFailureText {
public:
    static constexpr std::string_view kSemLigacao =
        "Sem ligação ao servidor. Verifique a sua ligação à internet e tente novamente.";
    static constexpr std::string_view kSemResposta =
        "O servidor não respondeu a tempo. Tente novamente.";
    static constexpr std::string_view kErroServidor =
        "O servidor não conseguiu tratar o pedido. Tente mais tarde.";
    static constexpr std::string_view kRespostaIlegivel =
        "A resposta do servidor não pôde ser lida. Tente novamente.";
    // What follows a client's parse-failure prefix ("Erro a interpretar JSON: ").
    static constexpr std::string_view kJsonIlegivel = "a resposta do servidor não é válida.";

    // The text for a failed response's class.
    static std::string_view For(const engine::HttpResponse& response);
};

}  // namespace agente
