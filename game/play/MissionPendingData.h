// The pending record: a finished mission's result that the finish call did not deliver (and the
// pause guard's last time stamp), stored as one JSON object under "mission_pending_data".
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

class MissionAnswerLog;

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
            engine::Field("respostasDadas", &R::respostasDadas));
    }
};

}  // namespace agente
