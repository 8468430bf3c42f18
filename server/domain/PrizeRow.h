// One prize as stored, with the counts the client shows beside it. Dates are local date-time
// texts, compared as texts.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace agente::server {

struct PrizeRow {
    int64_t id = 0;
    std::string nome;
    std::string descricao;
    int64_t numeroInscricoes = 0;
    int64_t contador = 0;
    int64_t valorCentimos = 0;
    int64_t custo = 0;
    int64_t ativo = 1;
    std::array<std::string, 6> imagens;
    std::string dataInicio;
    std::string dataTermino;
    bool cancelada = false;
    bool temResultados = false;

    bool IsFree() const { return custo <= 0; }
    bool Started(const std::string& now) const { return now >= dataInicio; }
    bool Ended(const std::string& now) const { return now >= dataTermino; }
    bool Running(const std::string& now) const { return !cancelada && Started(now) && !Ended(now); }
};

}  // namespace agente::server
