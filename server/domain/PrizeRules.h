// The life of prizes: today's free training prize made on demand, and paid prizes settled at
// their start (run when enough players signed up, otherwise cancelled with every sign-up
// refunded, in one transaction). Also the prize records the client reads.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "server/core/Json.h"
#include "server/domain/PrizeRow.h"
#include "server/storage/Connection.h"

namespace agente::server {

class PrizeRules {
public:
    static constexpr const char* kFreePicture = "/imagens/treino.png";

    // Today's free training prize (00:00:00 to 23:59:59, cost 0), created when missing.
    static int64_t EnsureDailyFreePrize(Connection& db, const std::string& now);
    // Settles every paid prize whose start has come and that is not settled yet. Each such
    // prize's row is taken first, so that no sign-up of it is under way while its sign-ups are
    // counted (see LoadHeld), whichever process runs them.
    static void SettleDuePrizes(Connection& db, const std::string& now);

    static std::optional<PrizeRow> Load(Connection& db, int64_t id);
    // The prize read inside a write transaction that holds its row, shared with other sign-ups,
    // against a settlement until the transaction ends: a sign-up that takes it is counted by
    // the settlement, or waits for it and sees the prize settled (`settled`).
    static std::optional<PrizeRow> LoadHeld(Connection& db, int64_t id, bool& settled);
    // A prize row's columns (of `premios p`), for a statement that reads a prize beside other
    // things, and ReadRow reads them from column `first` of its current row. Whether the prize
    // has a counting result is whether it has a kept best line, asked as the newest of them in
    // the order of their index: PostgreSQL reads that from the index whatever its statistics
    // say, where an EXISTS over the results was planned as a scan of the whole table once one
    // prize held most of them (60 ms a request at a million).
    static constexpr const char* kRowColumns =
        "p.id_premio, p.nome_premio, p.descricao, p.numero_inscricoes, "
        "(SELECT COUNT(*) FROM inscricoes i WHERE i.id_premio = p.id_premio), "
        "p.valor_centimos, p.custo_tokens, p.ativo, p.imagem1, p.imagem2, p.imagem3, p.imagem4, "
        "p.imagem5, p.imagem6, p.data_inicio, p.data_termino, p.cancelada_sem_inscritos, "
        "(SELECT 1 FROM melhores_resultados mr WHERE mr.id_premio = p.id_premio ORDER BY "
        "mr.id_resultado DESC LIMIT 1) IS NOT NULL";
    // The same columns with the two that count (the sign-ups, and whether a result counts for
    // the ranking) left out, read as 0: for a route that decides by the prize's price, window
    // and cancellation alone, so that it does not count a popular prize's sign-ups every time.
    static constexpr const char* kRowColumnsUncounted =
        "p.id_premio, p.nome_premio, p.descricao, p.numero_inscricoes, 0, p.valor_centimos, "
        "p.custo_tokens, p.ativo, p.imagem1, p.imagem2, p.imagem3, p.imagem4, p.imagem5, "
        "p.imagem6, p.data_inicio, p.data_termino, p.cancelada_sem_inscritos, 0";
    static constexpr int kRowColumnCount = 18;
    static PrizeRow ReadRow(const Statement& st, int first);
    // What the mission list shows: today's free prize, then running, open and recently ended
    // paid prizes.
    static std::vector<PrizeRow> Catalogue(Connection& db, const std::string& now);
    // A text that changes whenever what Catalogue reads changes: a prize added or changed or
    // the catalogue setting (the catalogue version), a sign-up or a result recorded. Read with
    // it, in the same statement: whether today's free prize exists yet, and whether a prize is
    // due for settlement.
    struct CatalogueStamp {
        std::string text;
        bool todaysFreePrize = false;
        bool settlementDue = false;
    };
    static CatalogueStamp StampOf(Connection& db, const std::string& now);

    // The prize record of the catalogue (every field the client's prize record has): the
    // detail record plus the list's state at `now`.
    static Json ModelJson(const PrizeRow& p, const std::string& now);
    // The record of the prize detail screen: the fields every prize record shares.
    static Json DetailJson(const PrizeRow& p);
};

}  // namespace agente::server
