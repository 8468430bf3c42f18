// What this server adds to the game's protocol, announced in the version answer's `capacidades`
// list: a client uses an addition only when it finds its name there, and a client that knows
// none of them speaks the plain protocol. An addition is announced by one line here.
#pragma once
#include <string_view>

namespace agente::server {

inline constexpr std::string_view kCapacidades[] = {
    // The version answer carries `hora_servidor`, the server's time with its UTC offset.
    "hora_servidor",
    // get_ranking_pagina.php: a page of a prize's ranking with dense ranks and a version.
    "ranking_pagina",
    // A mission start may carry `id_pedido`, an id the client keeps until the start is answered:
    // a start sent again with it gets the session the first one opened.
    "id_pedido",
    // reportar_pergunta.php: a logged-in player reports a question of a result's detail, with a
    // reason from the list the route keeps (one report per player, result and question).
    "reportar_pergunta",
};

// Fair play, announced when the server runs it (not under --client-scoring): GO, each question
// served at its UFO without its key, each answer timed by the server, the score the server's.
inline constexpr std::string_view kJogoJusto = "jogo_justo";

}  // namespace agente::server
