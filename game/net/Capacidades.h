// The additions to the plain protocol that the game server announced at boot (`capacidades` of
// the version answer), asked for by name. A caller sends an addition's request only when its name
// is announced, and otherwise keeps to the plain protocol; a server that announces nothing, or an
// answer whose list cannot be read, announces nothing. Kept in the run's services.
#pragma once
#include <string>
#include <string_view>

#include "game/net/ApiRequest.h"

namespace engine {
class World;
struct HttpResponse;
}  // namespace engine

namespace agente {

class Capacidades {
public:
    Capacidades() = delete;

    // The version answer carries the server's time with its UTC offset (`hora_servidor`).
    static constexpr std::string_view kHoraServidor = "hora_servidor";
    // A prize's ranking can be read a page at a time ("/api/get_ranking_pagina.php").
    static constexpr std::string_view kRankingPagina = "ranking_pagina";
    // A mission start may carry `id_pedido`: sent again with the same id, it is the same start.
    static constexpr std::string_view kIdPedido = "id_pedido";
    // Fair play: the server draws the mission, serves each question without its key when the
    // ship could have reached its UFO, times every answer by its own clock and records the score
    // it replays ("/api/jogo_justo_go.php", "…_pergunta.php", "…_resposta.php").
    static constexpr std::string_view kJogoJusto = "jogo_justo";
    // A logged-in player can report a question of a result's detail, with a reason from a short
    // list ("/api/reportar_pergunta.php").
    static constexpr std::string_view kReportarPergunta = "reportar_pergunta";

    static constexpr const char* kUrlVersao = "/api/get_versao.php";
    // The version request to `url` (its URL and answer logged) that the additions are read from:
    // the boot sends it, and so does a program opened on a scene without the boot.
    static ApiRequest PedidoVersao(std::string url, double tempoLimiteSegundos);

    // Takes the announced list from the version answer's body, replacing what an earlier boot
    // read, and logs it; when the server's time is announced, sets the run's clock to it (every
    // countdown, the official end watch and the "provisional" flag then read the server's time).
    static void LerDaVersao(engine::World& world, std::string_view corpo);
    // The same from the version answer itself: a server that does not announce its time has the
    // run's clock set from the answer's Date header instead (to the second, in the device's
    // zone), when the device's clock is further off than that reading can tell.
    static void LerDaVersao(engine::World& world, const engine::HttpResponse& resposta);
    static bool Tem(const engine::World& world, std::string_view nome);
};

}  // namespace agente
