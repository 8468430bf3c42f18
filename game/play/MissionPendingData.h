// The pending record: a finished mission's result that the finish call did not deliver (and the
// pause guard's last time stamp), stored as one JSON object under "mission_pending_data".
//
// A fair mission's record is kept from before its GO to its settling, and holds no figures: the
// session (token, player, prize) and the answers the server has not acknowledged yet. Its
// delivery sends those answers, then asks the server to close the session or tell its result;
// it never sends points. Records written before these fields existed read as plain ones.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapper.h"

namespace agente {

class MissionAnswerLog;

// An answer of a fair mission given on the device and not yet acknowledged by the server.
struct RespostaPorConfirmar {
    int32_t indice = 0;
    std::string resposta;  // "1", "2" or "3"

    static constexpr auto Fields() {
        return engine::JsonFields(engine::Field("indice", &RespostaPorConfirmar::indice),
                                  engine::Field("resposta", &RespostaPorConfirmar::resposta));
    }
};

struct MissionPendingData {
    bool existeMissaoAtiva = false;  // always written false
    bool existeResultadoPendente = false;
    int32_t idUsuario = 0;
    int32_t idPremio = 0;
    std::optional<std::string> tokenSessao;
    std::optional<std::string> dataTerminoRaw;
    // A UTC instant in the round-trip form, "2026-06-01T11:00:00.0000000Z".
    std::optional<std::string> ultimoTimestampUtc;
    float tempoDecorrido = 0;
    int32_t pontosAtuais = 0;
    int32_t respostasCertas = 0;
    std::array<int32_t, 8> perguntaIds{};
    std::array<std::string, 8> respostasDadas{};
    // A fair mission's record (the figures above stay 0 and are never sent).
    bool jogoJusto = false;
    std::vector<RespostaPorConfirmar> respostasPorConfirmar;

    // The answer log's eight slots into the record (the record alone is sent afterwards).
    void CopiarDoAnswerLog(const MissionAnswerLog& log);

    static constexpr auto Fields() {
        using R = MissionPendingData;
        return engine::JsonFields(
            engine::Field("existeMissaoAtiva", &R::existeMissaoAtiva),
            engine::Field("existeResultadoPendente", &R::existeResultadoPendente),
            engine::Field("idUsuario", &R::idUsuario), engine::Field("idPremio", &R::idPremio),
            engine::Field("tokenSessao", &R::tokenSessao),
            engine::Field("dataTerminoRaw", &R::dataTerminoRaw),
            engine::Field("ultimoTimestampUtc", &R::ultimoTimestampUtc),
            engine::Field("tempoDecorrido", &R::tempoDecorrido),
            engine::Field("pontosAtuais", &R::pontosAtuais),
            engine::Field("respostasCertas", &R::respostasCertas),
            engine::Field("perguntaIds", &R::perguntaIds),
            engine::Field("respostasDadas", &R::respostasDadas),
            engine::Field("jogoJusto", &R::jogoJusto),
            engine::Field("respostasPorConfirmar", &R::respostasPorConfirmar));
    }
};

}  // namespace agente
