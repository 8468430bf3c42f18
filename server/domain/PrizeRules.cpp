// The life of prizes and their records.
#include "server/domain/PrizeRules.h"

#include "server/core/DateTime.h"
#include "server/core/ServerLog.h"
#include "server/domain/Settings.h"
#include "server/domain/TokenLedger.h"
#include "server/storage/Transaction.h"

namespace agente::server {

namespace {

// Creates the day's free prize, settles prizes whose start has come and reads prizes back as rows
// and JSON. The column liquidado drives settlement: 0 is unsettled, 1 goes ahead and 2 is
// cancelled, and nothing here sets it back to 0. Every row goes through ReadRow, which relies on
// the column order of kRowColumns; this prefix carries that order to Load and Catalogue, while
// LoadHeld appends a column of its own. StampOf tells a caller whether EnsureDailyFreePrize or
// SettleDuePrizes has work to do.
const std::string kColumns = std::string("SELECT ") + PrizeRules::kRowColumns + " FROM premios p ";

}  // namespace

// Reads by position, so a column added to or moved in kRowColumns has to be matched here, in
// kRowColumnsUncounted and in kRowColumnCount. With `first` = 0 the pictures are columns 8 to 13
// and the last flag is column 17.
PrizeRow PrizeRules::ReadRow(const Statement& st, int first) {
    PrizeRow p;
    p.id = st.Int(first);
    p.nome = st.Text(first + 1);
    p.descricao = st.Text(first + 2);
    p.numeroInscricoes = st.Int(first + 3);
    p.contador = st.Int(first + 4);
    p.valorCentimos = st.Int(first + 5);
    p.custo = st.Int(first + 6);
    p.ativo = st.Int(first + 7);
    for (int i = 0; i < 6; ++i) p.imagens[static_cast<size_t>(i)] = st.Text(first + 8 + i);
    p.dataInicio = st.Text(first + 14);
    p.dataTermino = st.Text(first + 15);
    p.cancelada = st.Int(first + 16) == 1;
    p.temResultados = st.Int(first + 17) == 1;
    return p;
}

// Reads before it writes, so once the day's prize exists a call costs a single SELECT.
int64_t PrizeRules::EnsureDailyFreePrize(Connection& db, const std::string& now) {
    std::string day = DateTime::DayOf(now);
    Statement& find = db.Prepare("SELECT id_premio FROM premios WHERE dia_treino = ?").Bind(day);
    if (find.Step()) {
        int64_t id = find.Int(0);
        find.Reset();
        return id;
    }
    // The free prize goes in with liquidado = 1, which keeps it out of SettleDuePrizes.
    db.Prepare(
          "INSERT OR IGNORE INTO premios (nome_premio, descricao, numero_inscricoes, "
          "valor_centimos, custo_tokens, ativo, imagem1, data_inicio, data_termino, "
          "data_termino_original, liquidado, dia_treino, criado_em) "
          "VALUES (?, ?, 0, 0, 0, 1, ?, ?, ?, ?, 1, ?, ?)")
        .Bind("Treino diário",
              "Missão de treino grátis do dia: voe até aos OVNIs, responda às perguntas e "
              "melhore a sua pontuação. Tentativas limitadas por dia; não há prémio a ganhar.",
              kFreePicture, day + " 00:00:00", day + " 23:59:59", day + " 23:59:59", day, now)
        .Run();
    // The insert skips a conflicting row, so the id is read back by day instead of being taken
    // from the insert: it is the right one whichever request created the prize. It is 0 if no row
    // is there.
    Statement& again = db.Prepare("SELECT id_premio FROM premios WHERE dia_treino = ?").Bind(day);
    int64_t id = again.Step() ? again.Int(0) : 0;
    again.Reset();
    if (db.Changes() > 0) ServerLog::Info("[PrizeRules] treino diário criado para " + day);
    return id;
}

void PrizeRules::SettleDuePrizes(Connection& db, const std::string& now) {
    // The common case (nothing due) costs one indexed read and no write lock.
    Statement& due =
        db.Prepare("SELECT 1 FROM premios WHERE liquidado = 0 AND data_inicio <= ? LIMIT 1")
            .Bind(now);
    bool any = due.Step();
    due.Reset();
    if (!any) return;

    // Each statement sees what is committed when it runs. The due prizes are taken first: a
    // sign-up under way holds its prize shared (LoadHeld), so this waits for it to end, and a
    // later one waits for this settlement and then finds the prize settled. The counts read
    // after it are then whole, and every write checks its own condition again, so two
    // processes settling at once settle each prize once.
    Transaction tx(db, Transaction::Isolation::WritesRecheck);
    struct Due {
        int64_t id, minimum;
    };
    std::vector<Due> list;
    // Taking the rows in id order means two settlements lock them in the same order and cannot
    // each wait for a row the other holds. The rows are gathered in a list so that this read is
    // over before the loop runs its own statements.
    Statement& st = db.Prepare(
                          "SELECT id_premio, numero_inscricoes FROM premios "
                          "WHERE liquidado = 0 AND data_inicio <= ? ORDER BY id_premio "
                          "FOR NO KEY UPDATE")
                        .Bind(now);
    while (st.Step()) list.push_back({st.Int(0), st.Int(1)});
    st.Reset();
    std::vector<int64_t> cancelled;
    for (const Due& d : list) {
        Statement& count =
            db.Prepare("SELECT COUNT(*) FROM inscricoes WHERE id_premio = ?").Bind(d.id);
        int64_t signUps = count.Step() ? count.Int(0) : 0;
        count.Reset();
        // The minimum itself is enough: with a minimum of 10, 10 sign-ups let the prize run and 9
        // cancel it. A minimum of 0 cannot be missed.
        if (signUps >= d.minimum) {
            db.Prepare("UPDATE premios SET liquidado = 1 WHERE id_premio = ? AND liquidado = 0")
                .Bind(d.id)
                .Run();
            continue;
        }
        // The card recognises a cancellation by start and end on the same day.
        db.Prepare(
              "UPDATE premios SET liquidado = 2, cancelada_sem_inscritos = 1, "
              "data_termino = data_inicio WHERE id_premio = ? AND liquidado = 0")
            .Bind(d.id)
            .Run();
        // No row changed means the prize was no longer unsettled, so its refunds are not this
        // call's to make.
        if (db.Changes() != 1) continue;
        struct SignUp {
            int64_t id, user, paid;
        };
        std::vector<SignUp> toRefund;
        Statement& s = db.Prepare(
                             "SELECT id, id_usuario, custo_pago FROM inscricoes "
                             "WHERE id_premio = ? AND tokens_devolvidos = 0")
                           .Bind(d.id);
        while (s.Step()) toRefund.push_back({s.Int(0), s.Int(1), s.Int(2)});
        s.Reset();
        for (const SignUp& u : toRefund) {
            // The sign-up is marked before the ledger is credited, and the credit depends on that
            // mark having changed a row. For a sign-up that paid 5, tokens_devolvidos goes from 0
            // to 5 and the ledger gets 5 once; a sign-up that paid 0 gets its refund date but no
            // ledger entry.
            db.Prepare(
                  "UPDATE inscricoes SET tokens_devolvidos = ?, data_devolucao = ? "
                  "WHERE id = ? AND tokens_devolvidos = 0")
                .Bind(u.paid, now, u.id)
                .Run();
            if (db.Changes() == 1 && u.paid > 0)
                TokenLedger::Apply(db, u.user, u.paid, "devolucao_missao_cancelada",
                                   "premio:" + std::to_string(d.id), now);
        }
        cancelled.push_back(d.id);
    }
    // Logged only after the commit succeeds, so the log does not announce a cancellation that was
    // not stored.
    if (tx.Commit()) {
        for (int64_t id : cancelled)
            ServerLog::Info("[PrizeRules] missão " + std::to_string(id) +
                            " cancelada por falta de inscrições; tokens devolvidos");
    }
}

std::optional<PrizeRow> PrizeRules::Load(Connection& db, int64_t id) {
    Statement& st = db.Prepare(kColumns + "WHERE p.id_premio = ?").Bind(id);
    if (!st.Step()) return std::nullopt;
    PrizeRow p = ReadRow(st, 0);
    st.Reset();
    return p;
}

// FOR SHARE lets several sign-ups hold the same prize together but conflicts with the FOR NO KEY
// UPDATE of SettleDuePrizes. The hold lasts as long as the caller's transaction, so the sign-up
// must be written in that same transaction. When there is no such prize the result is empty and
// `settled` keeps the value it came with.
std::optional<PrizeRow> PrizeRules::LoadHeld(Connection& db, int64_t id, bool& settled) {
    static const std::string sql = std::string("SELECT ") + kRowColumns +
                                   ", p.liquidado FROM premios p WHERE p.id_premio = ? "
                                   "FOR SHARE OF p";
    Statement& st = db.Prepare(sql).Bind(id);
    if (!st.Step()) return std::nullopt;
    PrizeRow p = ReadRow(st, 0);
    // liquidado follows the 18 columns of kRowColumns, so it is column 18 counting from 0. Both
    // outcomes, going ahead and cancelled, count as settled.
    settled = st.Int(kRowColumnCount) != 0;
    st.Reset();
    return p;
}

std::vector<PrizeRow> PrizeRules::Catalogue(Connection& db, const std::string& now) {
    int64_t days = Settings::GetInt(db, "catalogo_dias_terminadas");
    // With a setting of 7 the cutoff is 604800 seconds before `now`. A cancelled prize has its end
    // moved to its start, so its days in the list count from the start.
    std::string cutoff = DateTime::AddSeconds(now, -days * 86400);
    // The first CASE ranks the free prize 0, running prizes 1, those still to start 2, and ended
    // or cancelled ones 3. The second gives running and coming prizes their start as key, earliest
    // first, and gives the last group one equal key, so that data_termino DESC puts the latest
    // ended first. Free prizes of other days match neither branch of the WHERE.
    std::string sql = kColumns +
                      "WHERE p.ativo = 1 AND ((p.dia_treino IS NOT NULL AND p.dia_treino = ?1) "
                      "OR (p.dia_treino IS NULL AND p.data_termino >= ?2)) "
                      "ORDER BY CASE WHEN p.dia_treino IS NOT NULL THEN 0 "
                      "WHEN p.cancelada_sem_inscritos = 0 AND p.data_inicio <= ?3 "
                      "AND p.data_termino > ?3 THEN 1 "
                      "WHEN p.cancelada_sem_inscritos = 0 AND p.data_inicio > ?3 THEN 2 "
                      "ELSE 3 END, "
                      "CASE WHEN p.data_termino > ?3 AND p.cancelada_sem_inscritos = 0 "
                      "THEN p.data_inicio ELSE '' END, p.data_termino DESC, p.id_premio";
    Statement& st = db.Prepare(sql).Bind(DateTime::DayOf(now), cutoff, now);
    std::vector<PrizeRow> out;
    while (st.Step()) out.push_back(ReadRow(st, 0));
    st.Reset();
    return out;
}

PrizeRules::CatalogueStamp PrizeRules::StampOf(Connection& db, const std::string& now) {
    // Indexed reads in one statement (one round trip): this runs on every catalogue request.
    Statement& st =
        db.Prepare(
              "SELECT (SELECT versao FROM versao_catalogo WHERE id = 1), "
              "(SELECT id FROM inscricoes ORDER BY id DESC LIMIT 1), "
              "(SELECT id_resultado FROM resultados ORDER BY id_resultado DESC LIMIT 1), "
              "(SELECT id_premio FROM premios WHERE dia_treino = ?), "
              "(SELECT 1 FROM premios WHERE liquidado = 0 AND data_inicio <= ? LIMIT 1)")
            .Bind(DateTime::DayOf(now), now);
    CatalogueStamp stamp;
    if (st.Step()) {
        // The dots keep the three numbers apart: without them 1 and 23 would read the same as 12
        // and 3. `now` has no part in the text; an unsettled prize reaching its start shows in
        // settlementDue instead.
        stamp.text = std::to_string(st.Int(0)) + "." + std::to_string(st.Int(1)) + "." +
                     std::to_string(st.Int(2));
        // A subquery that finds no row yields NULL, so these two columns answer by being there or
        // not, whatever their value.
        stamp.todaysFreePrize = !st.IsNull(3);
        stamp.settlementDue = !st.IsNull(4);
    }
    st.Reset();
    return stamp;
}

Json PrizeRules::ModelJson(const PrizeRow& p, const std::string& now) {
    std::string tipo, mensagem;
    // The order of the tests matters. A free prize has only its own two messages, and a cancelled
    // one must be caught before the dates are looked at, because its end equals its start and it
    // would otherwise pass for a finished mission.
    if (p.IsFree()) {
        tipo = "treino";
        mensagem = p.Ended(now) ? "Treino diário terminado." : "Treino diário grátis.";
    } else if (p.cancelada) {
        tipo = "cancelada";
        mensagem = "Missão cancelada por falta de inscrições. Tokens devolvidos.";
    } else if (!p.Started(now)) {
        tipo = "inscricoes";
        mensagem = "Inscrições abertas.";
    } else if (!p.Ended(now)) {
        tipo = "a_decorrer";
        mensagem = "Missão a decorrer.";
    } else {
        tipo = "terminada";
        mensagem = "Missão terminada.";
    }
    Json j = DetailJson(p);
    j["tem_resultados"] = p.temResultados ? 1 : 0;
    j["tem_inscricoes"] = p.contador > 0 ? 1 : 0;
    j["cancelada_sem_inscritos"] = p.cancelada ? 1 : 0;
    j["tipo_lista"] = tipo;
    j["mensagem_lista"] = mensagem;
    j["pode_abrir_resultados2"] = (p.cancelada || p.Started(now)) ? 1 : 0;
    return j;
}

Json PrizeRules::DetailJson(const PrizeRow& p) {
    Json j;
    j["id_premio"] = p.id;
    j["nome_premio"] = p.nome;
    j["descricao"] = p.descricao;
    j["numero_inscricoes"] = p.numeroInscricoes;
    j["contador_inscricoes"] = p.contador;
    // Stored in cents and sent in whole units: 1250 becomes 12.5. The cast comes before the
    // division, as integer division would drop the cents.
    j["valor_premio"] = static_cast<double>(p.valorCentimos) / 100.0;
    j["custo_tokens"] = p.custo;
    j["ativo"] = p.ativo;
    for (size_t i = 0; i < 6; ++i) j["imagem" + std::to_string(i + 1)] = p.imagens[i];
    j["data_inicio"] = p.dataInicio;
    j["data_termino"] = p.dataTermino;
    return j;
}

}  // namespace agente::server
