// Sign-up, mission state, free attempts, mission sessions and results.
#include "server/api/MissionApi.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <vector>

#include "server/api/FairPlayApi.h"
#include "server/core/DateTime.h"
#include "server/core/SecureToken.h"
#include "server/core/ServerLog.h"
#include "server/core/Text.h"
#include "server/domain/MissionRecords.h"
#include "server/domain/PrizeRules.h"
#include "server/domain/QuestionBank.h"
#include "server/domain/Scoring.h"
#include "server/domain/Settings.h"
#include "server/domain/TokenLedger.h"
#include "server/storage/Transaction.h"

namespace agente::server {

namespace {

constexpr const char* kBadPrizeId = "Identificador de prémio inválido.";
constexpr const char* kNoPrize = "Prémio não encontrado.";
constexpr const char* kMaintenance = "Servidor em manutenção.";
constexpr const char* kNoGameSession = "Sessão de jogo não encontrada para este prémio.";
constexpr const char* kUnavailable = "Esta missão não está disponível.";
constexpr const char* kCancelled = "Esta missão foi cancelada por falta de inscrições.";
constexpr const char* kAbandoned =
    "Esta missão foi cancelada (abandonada) e o resultado não pode ser registado.";
// The finish's final refusals: the client drops its stored result only on these codes (any
// other refusal may pass, and it keeps the result to send again).
constexpr const char* kNoSessionCode = "SESSAO_JOGO";
constexpr const char* kCancelledSession = "SESSAO_CANCELADA";
constexpr const char* kInvalidResult = "RESULTADO_INVALIDO";

// How a route about one prize opens: the login, the id_premio field, the maintenance check when
// the route changes state (before the transaction, so a refusal holds no write lock), then the
// prize, read inside the transaction when there is one.
struct PrizeCallOptions {
    bool refusesInMaintenance = false;
    bool writes = false;
    // The machine-readable `erro` codes of the refusals (the free-attempts route sends them).
    bool withCodes = false;
    // A write transaction whose writes check their own conditions, holding the prize's row
    // against a settlement (PrizeRules::LoadHeld) instead of a snapshot of everything it read.
    bool holdsPrize = false;
};

struct PrizeCall {
    Sessions::Authenticated auth;
    PrizeRow prize;
    std::unique_ptr<Transaction> tx;
    // Held prizes only: the prize is settled (its sign-ups are closed).
    bool settled = false;
};

// The call's login and prize; the refusal to answer instead in `refusal` when nothing.
std::optional<PrizeCall> OpenPrizeCall(ApiRequest& req, const PrizeCallOptions& options,
                                       Json& refusal) {
    auto code = [&](const char* c) { return options.withCodes ? c : ""; };
    auto auth = req.Authenticate();
    if (!auth) {
        refusal = Reply::Refuse(Sessions::kRefused, code("SESSAO"));
        return std::nullopt;
    }
    auto id = req.PositiveId("id_premio");
    if (!id) {
        refusal = Reply::Refuse(kBadPrizeId, code("PARAMETRO"));
        return std::nullopt;
    }
    Connection& db = req.Db();
    if (options.refusesInMaintenance && Settings::InMaintenance(db)) {
        refusal = Reply::Refuse(kMaintenance);
        return std::nullopt;
    }
    std::unique_ptr<Transaction> tx;
    if (options.writes)
        tx = std::make_unique<Transaction>(db, options.holdsPrize
                                                   ? Transaction::Isolation::WritesRecheck
                                                   : Transaction::Isolation::Serializable);
    bool settled = false;
    auto p =
        options.holdsPrize ? PrizeRules::LoadHeld(db, *id, settled) : PrizeRules::Load(db, *id);
    if (!p) {
        refusal = Reply::Refuse(kNoPrize, code("PREMIO"));
        return std::nullopt;
    }
    return PrizeCall{*auth, std::move(*p), std::move(tx), settled};
}

// A prize route's session and prize read in one statement with what the route itself needs
// (`extra` columns, values from ?4), and the settlement check folded in: the route is
// registered as not settling, and settles here when the row says a prize is due (then reads
// again, as the settlement may change the prize). ?1 is the session's digest, ?2 the prize,
// ?3 now. The prize comes without its counts (PrizeRules::kRowColumnsUncounted): the routes
// that read it so (the mission state, the finish) show neither.
struct PrizeCallRow {
    std::optional<Sessions::Authenticated> auth;
    std::optional<PrizeRow> prize;
};
constexpr int kPrizeColumn = 4;
constexpr int kDueColumn = kPrizeColumn + PrizeRules::kRowColumnCount;
constexpr int kExtraColumn = kDueColumn + 1;

std::string PrizeCallSql(std::string_view extra) {
    return std::string("SELECT ") + Sessions::kColumns + ", " + PrizeRules::kRowColumnsUncounted +
           ", (SELECT 1 FROM premios WHERE liquidado = 0 AND data_inicio <= ?3 LIMIT 1)" +
           std::string(extra) +
           " FROM sessoes s LEFT JOIN premios p ON p.id_premio = ?2 WHERE s.token_digest = ?1";
}

template <class BindExtra, class ReadExtra>
PrizeCallRow ReadPrizeCall(ApiRequest& req, const std::string& sql, const std::string& digest,
                           int64_t prize, BindExtra bindExtra, ReadExtra readExtra) {
    Connection& db = req.Db();
    for (bool settled = false;; settled = true) {
        Statement& st = db.Prepare(sql).Bind(digest, prize, req.Now());
        bindExtra(st);
        if (!st.Step()) return {};
        if (!st.IsNull(kDueColumn) && !settled) {
            st.Reset();
            PrizeRules::SettleDuePrizes(db, req.Now());
            continue;
        }
        Sessions::Row session = Sessions::Read(st);
        PrizeCallRow row;
        if (!st.IsNull(kPrizeColumn)) row.prize = PrizeRules::ReadRow(st, kPrizeColumn);
        readExtra(st);
        st.Reset();
        row.auth = Sessions::Accept(db, session, req.Now());
        return row;
    }
}

// The start's request id (`id_pedido`): 16 to 64 letters, digits, '-' or '_'; anything else
// counts as none, and the start is judged as one without it.
std::string IdPedidoOf(ApiRequest& req) {
    std::string id = Text::Trim(req.Field("id_pedido"));
    if (id.size() < 16 || id.size() > 64) return {};
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return {};
    return id;
}

// Turns the grace period into a cut-off time: with `now` at 12:00:10 the limit is 12:00:05, so a
// session opened at 12:00:07 is recent and one opened at 12:00:01 is not. The state route and the
// start route both ask through here, which keeps them agreed on what counts as played.
PaidMission PaidMissionOf(Connection& db, int64_t user, int64_t prize, const std::string& now) {
    return MissionRecords::PaidMissionOf(
        db, user, prize, DateTime::AddSeconds(now, -MissionApi::kRestartGraceSeconds));
}

// A sign-up reads nothing a neighbour's sign-up writes: its prize is held shared (a settlement
// waits for it), the sign-up row meets its unique key, and the debit re-checks the balance. So
// players signing up to one prize at once never clash on PostgreSQL, where a serializable
// snapshot of these reads made them fail one another by the dozen; and a copy of one sign-up
// sent twice finds the first signed up.
Json DoInscrever(ApiRequest& req) {
    Json refusal;
    auto call = OpenPrizeCall(
        req, {.refusesInMaintenance = true, .writes = true, .holdsPrize = true}, refusal);
    if (!call) return refusal;
    Connection& db = req.Db();
    const auto& [auth, p, tx, settled] = *call;
    if (p.ativo != 1) return Reply::Refuse(kUnavailable);
    if (p.IsFree()) return Reply::Refuse("O treino diário não precisa de inscrição.");
    if (p.cancelada) return Reply::Refuse(kCancelled);
    if (settled || p.Started(req.Now()))
        return Reply::Refuse("As inscrições para esta missão já terminaram.");
    // The sign-up is written first and the debit after it; a refusal rolls both back.
    if (!MissionRecords::AddSignUp(db, auth.userId, p.id, p.custo, req.Now()))
        return Reply::Refuse(db.HasError() ? "Não foi possível fazer a inscrição."
                                           : "Já está inscrito nesta missão.");
    auto balance = TokenLedger::Apply(db, auth.userId, -p.custo, "inscricao",
                                      "premio:" + std::to_string(p.id), req.Now());
    if (!balance) {
        if (db.HasError()) return Reply::Refuse("Não foi possível fazer a inscrição.");
        // The client opens the token shop on exactly this text.
        return Reply::Refuse("SEM_TOKENS");
    }
    if (!tx->Commit()) return Reply::Refuse("Não foi possível fazer a inscrição.");
    Json j = Reply::Envelope(true, "Inscrição efetuada com sucesso.");
    j["id_usuario"] = auth.userId;
    j["id_premio"] = p.id;
    j["numero_tokens"] = *balance;
    return j;
}

// What the mission state shows, read with the session and the prize (a device asks for it on
// each card it opens): one round trip instead of six.
Json DoGetEstado(ApiRequest& req) {
    auto digest = Sessions::DigestOf(req.AuthToken());
    auto id = req.PositiveId("id_premio");
    if (!digest || !id) {
        // Refused either way: OpenPrizeCall gives the refusal every prize route gives.
        Json refusal;
        OpenPrizeCall(req, {}, refusal);
        return refusal;
    }
    static const std::string sql = PrizeCallSql(
        ", (SELECT valor FROM configuracao WHERE chave = 'tentativas_gratis_por_dia'), "
        "(SELECT COUNT(*) FROM sessoes_missao m WHERE m.id_usuario = s.id_usuario AND "
        "m.id_premio = ?2), "
        "EXISTS (SELECT 1 FROM inscricoes i WHERE i.id_usuario = s.id_usuario AND i.id_premio = "
        "?2), "
        // Closed, or open since before the start's retry grace: played (see PaidMission).
        "EXISTS (SELECT 1 FROM sessoes_missao m WHERE m.id_usuario = s.id_usuario AND "
        "m.id_premio = ?2 AND (m.estado <> 'aberta' OR m.data_inicio <= ?4)), "
        "(SELECT u.numero_tokens FROM utilizadores u WHERE u.id = s.id_usuario)");
    std::optional<std::string> storedLimit;
    int64_t sessions = 0, tokens = 0;
    bool inscrito = false, jogou = false;
    PrizeCallRow row = ReadPrizeCall(
        req, sql, *digest, *id,
        [&](Statement& st) {
            st.BindAt(4, DateTime::AddSeconds(req.Now(), -MissionApi::kRestartGraceSeconds));
        },
        [&](const Statement& st) {
            if (!st.IsNull(kExtraColumn)) storedLimit = st.Text(kExtraColumn);
            sessions = st.Int(kExtraColumn + 1);
            inscrito = st.Int(kExtraColumn + 2) == 1;
            jogou = st.Int(kExtraColumn + 3) == 1;
            tokens = st.Int(kExtraColumn + 4);
        });
    if (!row.auth) return Reply::Refuse(Sessions::kRefused);
    if (!row.prize) return Reply::Refuse(kNoPrize);
    const PrizeRow& p = *row.prize;
    bool free = p.IsFree();
    int64_t limit = free ? Settings::IntOf("tentativas_gratis_por_dia", storedLimit) : 0;
    int64_t used = free ? sessions : 0;
    Json j = Reply::Envelope(true, "Estado da missão.");
    j["id_usuario"] = row.auth->userId;
    j["id_premio"] = p.id;
    j["inscrito"] = !free && inscrito;
    j["ja_jogou"] = free ? used > 0 : jogou;
    j["numero_tokens"] = tokens;
    j["eh_treino_gratis"] = free;
    j["limite_tentativas_diarias"] = limit;
    j["tentativas_usadas"] = used;
    j["tentativas_restantes"] = std::max<int64_t>(0, limit - used);
    return j;
}

Json DoGetTentativas(ApiRequest& req) {
    Json refusal;
    auto call = OpenPrizeCall(req, {.withCodes = true}, refusal);
    if (!call) return refusal;
    Connection& db = req.Db();
    const auto& [auth, p, tx, settled] = *call;
    if (!p.IsFree()) return Reply::Refuse("Este prémio não é um treino grátis.", "PREMIO_PAGO");
    int64_t limit = Settings::GetInt(db, "tentativas_gratis_por_dia");
    int64_t used = MissionRecords::SessionCount(db, auth.userId, p.id);
    Json j = Reply::Envelope(true, "Tentativas de hoje.");
    j["id_premio"] = p.id;
    j["id_usuario"] = auth.userId;
    j["tentativas_usadas"] = used;
    j["tentativas_restantes"] = std::max<int64_t>(0, limit - used);
    j["limite_tentativas_diarias"] = limit;
    j["data_ref"] = p.dataInicio.substr(0, 10);
    j["erro"] = "";
    return j;
}

Json DoIniciar(ApiRequest& req) {
    Json refusal;
    auto call = OpenPrizeCall(req, {.refusesInMaintenance = true, .writes = true}, refusal);
    if (!call) return refusal;
    Connection& db = req.Db();
    const auto& [auth, p, tx, settled] = *call;
    std::string origem = Text::Utf8Truncate(Text::Trim(req.Field("origem_inicio")), 32);
    if (!Text::IsValidUtf8(origem)) origem.clear();
    if (p.ativo != 1) return Reply::Refuse(kUnavailable);
    if (p.cancelada) return Reply::Refuse(kCancelled);
    if (!p.Started(req.Now())) return Reply::Refuse("A missão ainda não começou.");
    if (p.Ended(req.Now())) return Reply::Refuse("A missão já terminou.");

    std::string token = SecureToken::New();
    std::string digest = SecureToken::Digest(token);
    // A start sent again with the id of one that opened a session still open is that start: its
    // answer was lost or came too late. It gets the session again with a new token (the first
    // token stops working) and its start time, so a late retry buys no time; a paid mission is
    // not counted played and a free attempt not spent for it.
    std::string idPedido = IdPedidoOf(req);
    int64_t sessionId = idPedido.empty()
                            ? 0
                            : MissionRecords::OpenSessionOfRequest(db, auth.userId, p.id, idPedido);
    bool reused = sessionId != 0;
    if (reused) {
        MissionRecords::RenewSession(db, sessionId, digest, origem);
    } else if (!p.IsFree()) {
        if (!MissionRecords::SignedUp(db, auth.userId, p.id))
            return Reply::Refuse("Não se inscreveu nesta missão.");
        PaidMission played = PaidMissionOf(db, auth.userId, p.id, req.Now());
        if (played.state == PaidMission::Played) return Reply::Refuse("Já realizou esta missão.");
        if (played.state == PaidMission::LeftOpen)
            return Reply::Refuse(
                "Esta missão já foi iniciada e não foi concluída; uma missão paga só pode ser "
                "jogada uma vez.");
        if (played.state == PaidMission::JustOpened) {
            // The start of moments ago whose answer was lost: the same session with a new token
            // (the first token stops working). Its start time stays, so retries never extend
            // the grace.
            sessionId = played.openSession;
            MissionRecords::RenewSession(db, sessionId, digest, origem);
            reused = true;
        }
    }
    int64_t attempt = 1;
    if (sessionId == 0) {
        if (p.IsFree()) {
            int64_t used = MissionRecords::SessionCount(db, auth.userId, p.id);
            if (used >= Settings::GetInt(db, "tentativas_gratis_por_dia"))
                return Reply::Refuse("Tentativas esgotadas de hoje.");
            attempt = used + 1;
        }
        sessionId = MissionRecords::OpenSession(db, auth.userId, p.id, digest, origem, attempt,
                                                idPedido, req.Now());
    }
    if (!tx->Commit()) return Reply::Refuse("Não foi possível iniciar a missão. Tente novamente.");
    Json j = Reply::Envelope(true, "Missão iniciada. Boa sorte, agente!");
    j["id_sessao"] = sessionId;
    j["token_sessao"] = token;
    j["id_premio"] = p.id;
    j["id_usuario"] = auth.userId;
    j["reutilizada"] = reused;
    j["sessao_antiga_cancelada"] = false;
    j["data_inicio_servidor"] = req.Now();
    return j;
}

// Works from the session token and not from a prize id, so it does not use OpenPrizeCall. It makes
// no maintenance check either: a player can still leave a mission during maintenance.
Json DoCancelar(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused, "SESSAO");
    Connection& db = req.Db();
    std::string motivo = Text::Trim(req.Field("motivo"));
    // A missing or unreadable reason is replaced, not refused. Validity is checked before the cut
    // to 200, so the truncation works on well-formed text.
    if (motivo.empty() || !Text::IsValidUtf8(motivo)) motivo = "Sessão abandonada.";
    motivo = Text::Utf8Truncate(motivo, 200);

    Transaction tx(db);
    auto s = MissionRecords::FindSession(db, Text::Trim(req.Field("token_sessao")), auth->userId);
    if (!s) return Reply::Refuse("Sessão de jogo não encontrada.", "SESSAO_JOGO");
    // An absent prize does not stop the cancellation. `p` is tested at each use, and without it
    // the session is reported as not paid.
    auto p = PrizeRules::Load(db, s->prize);
    std::string msg = "A sessão de jogo já estava encerrada.";
    // Only an open session is written to. Cancelling twice, or after a finish, changes nothing and
    // still answers with success, which lets a client repeat the call freely.
    if (s->estado == "aberta") {
        MissionRecords::CancelSession(db, s->id, motivo, req.Now());
        msg = p && !p->IsFree() ? "Missão cancelada. Uma missão paga abandonada conta como jogada."
                                : "Missão cancelada.";
    }
    if (!tx.Commit()) return Reply::Refuse("Não foi possível cancelar a missão.", "ERRO");
    Json j = Reply::Envelope(true, msg);
    j["id_sessao"] = s->id;
    j["id_premio"] = s->prize;
    j["missao_paga"] = p && !p->IsFree();
    j["erro"] = "";
    return j;
}

}  // namespace

Json MissionApi::FinishReply(Connection& db, int64_t resultId, std::string_view msg) {
    Json j = Reply::Envelope(true, msg);
    if (auto r = MissionRecords::Result(db, resultId)) {
        j["id_resultado"] = r->id;
        j["id_sessao"] = r->sessionId;
        j["numero_respostas_certas"] = r->certas;
        j["numero_pontos_total"] = r->pontos;
        j["tempo_total"] = r->tempoCs;
        j["tentativa_numero"] = r->attempt;
    }
    return j;
}

namespace {

Json FinishReply(Connection& db, int64_t resultId, std::string_view msg) {
    return MissionApi::FinishReply(db, resultId, msg);
}

Json DoFinalizar(ApiRequest& req) {
    auto digest = Sessions::DigestOf(req.AuthToken());
    auto prizeId = req.PositiveId("id_premio");
    if (!digest || !prizeId) {
        if (!req.Authenticate()) return Reply::Refuse(Sessions::kRefused);
        return Reply::Refuse(kBadPrizeId, kInvalidResult);
    }
    Connection& db = req.Db();
    // The prize is read with the session, before the transaction: whether it is cancelled or
    // over is all a finish needs of it, and a running prize is never cancelled later. Inside,
    // its counts would tie every finish of the prize to every other on PostgreSQL.
    static const std::string sql = PrizeCallSql("");
    PrizeCallRow call = ReadPrizeCall(
        req, sql, *digest, *prizeId, [](Statement&) {}, [](const Statement&) {});
    const auto& auth = call.auth;
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    const std::optional<PrizeRow>& p = call.prize;

    // The session's state is checked again by the write that closes it, so two copies of one
    // finish (or a finish and a cancellation) racing on PostgreSQL meet on that row only.
    Transaction tx(db, Transaction::Isolation::WritesRecheck);
    auto s = MissionRecords::FindSession(db, Text::Trim(req.Field("token_sessao")), auth->userId);
    if (!s || s->prize != *prizeId) return Reply::Refuse(kNoGameSession, kNoSessionCode);
    if (s->estado == "terminada") {
        // The same session sent again (a retried pending result): the first record stands.
        int64_t existing = MissionRecords::ResultOfSession(db, s->id);
        return FinishReply(db, existing, "Resultado já registado.");
    }
    if (s->estado == "cancelada") return Reply::Refuse(kAbandoned, kCancelledSession);
    if (req.Ctx().fairPlay) {
        // In fair mode the server's replay is the result, whatever the client sends.
        int64_t resultId = FairPlayApi::Close(req, *s, p);
        if (resultId == 0 && !db.HasError()) {
            int64_t existing = MissionRecords::ResultOfSession(db, s->id);
            if (existing == 0) return Reply::Refuse(kAbandoned, kCancelledSession);
            return FinishReply(db, existing, "Resultado já registado.");
        }
        if (!tx.Commit())
            return Reply::Refuse("Não foi possível registar o resultado. Tente novamente.");
        return FinishReply(db, resultId, "Resultado registado pelo servidor.");
    }

    auto certasCliente = Text::ParseInt(Text::Trim(req.Field("numero_respostas_certas")));
    if (!certasCliente || *certasCliente < 0 || *certasCliente > MissionApi::kSlots)
        return Reply::Refuse(
            "Resultado inválido: o número de respostas certas tem de estar entre 0 e 8.",
            kInvalidResult);
    auto pontos = Text::ParseInt(Text::Trim(req.Field("numero_pontos_total")));
    if (!pontos || *pontos < 0)
        return Reply::Refuse(
            "Resultado inválido: os pontos têm de ser um número inteiro não negativo.",
            kInvalidResult);
    if (*pontos > MissionApi::kMaxPoints)
        return Reply::Refuse("Resultado impossível: uma missão não pode ultrapassar " +
                                 std::to_string(MissionApi::kMaxPoints) + " pontos.",
                             kInvalidResult);
    auto tempo = Text::ParseHundredths(Text::Trim(req.Field("tempo_total")));
    if (!tempo)
        return Reply::Refuse(
            "Resultado inválido: o tempo tem de ser um número de segundos com ponto decimal "
            "(ex.: 95.25).",
            kInvalidResult);
    if (*tempo > MissionApi::kMaxTimeCs)
        return Reply::Refuse("Resultado impossível: uma missão não pode durar mais de " +
                                 std::to_string(MissionApi::kMaxTimeCs / 100) + " segundos.",
                             kInvalidResult);

    std::vector<AnswerSlot> slots(MissionApi::kSlots);
    for (int n = 1; n <= MissionApi::kSlots; ++n) {
        std::string idText = Text::Trim(req.Field("id_pergunta" + std::to_string(n)));
        std::string answer = Text::Trim(req.Field("resposta_dada" + std::to_string(n)));
        AnswerSlot& slot = slots[static_cast<size_t>(n - 1)];
        if (!idText.empty()) {
            auto q = Text::ParseInt(idText);
            if (!q || *q < -1 || *q == 0)
                return Reply::Refuse("Resultado inválido: id_pergunta" + std::to_string(n) +
                                         " não é o número de uma pergunta.",
                                     kInvalidResult);
            slot.question = *q;
        }
        if (!answer.empty() && answer != "1" && answer != "2" && answer != "3")
            return Reply::Refuse("Resultado inválido: resposta_dada" + std::to_string(n) +
                                     " tem de ser 1, 2, 3 ou vazia.",
                                 kInvalidResult);
        slot.answer = answer;
    }
    // The client's figures are not trusted: right and wrong answers are counted again from the
    // answers against the bank, for the questions the bank knows (a slot -1 had no question, and
    // the game scores it neither way), and the points are the server's own from those counts.
    std::vector<int64_t> asked;
    for (const AnswerSlot& slot : slots)
        if (slot.question > 0 && !slot.answer.empty()) asked.push_back(slot.question);
    const std::map<int64_t, int> right = QuestionBank::RightAnswers(db, asked);
    int64_t certas = 0, erradas = 0;
    for (const AnswerSlot& slot : slots) {
        if (slot.question <= 0 || slot.answer.empty()) continue;
        auto q = right.find(slot.question);
        if (q == right.end()) continue;
        if (std::to_string(q->second) == slot.answer)
            ++certas;
        else
            ++erradas;
    }
    Score score = Scoring::Compute(certas, erradas, *tempo);
    bool counts = p && !p->cancelada && !p->Ended(req.Now());

    int64_t resultId = MissionRecords::RecordResult(db, *s, certas, *certasCliente, score.points,
                                                    score.timeCs, counts, slots, req.Now());
    if (resultId == 0 && !db.HasError()) {
        // Another request closed the session between its read and this write: a copy of this
        // finish, whose result stands, or its cancellation. Nothing was written here.
        int64_t existing = MissionRecords::ResultOfSession(db, s->id);
        if (existing == 0) return Reply::Refuse(kAbandoned, kCancelledSession);
        return FinishReply(db, existing, "Resultado já registado.");
    }
    if (!tx.Commit())
        return Reply::Refuse("Não foi possível registar o resultado. Tente novamente.");

    std::string msg = counts ? "Resultado registado."
                             : "Resultado registado depois do fim da missão: não conta para o "
                               "ranking.";
    if (certas != *certasCliente)
        msg += " O servidor contou " + std::to_string(certas) + " respostas certas.";
    ServerLog::Info("[MissionApi] resultado " + std::to_string(resultId) + " do prémio " +
                    std::to_string(s->prize) + (counts ? "" : " (fora do prazo)"));
    if (score.points != *pontos || score.timeCs != *tempo)
        ServerLog::Warn("[MissionApi] resultado " + std::to_string(resultId) +
                        ": o cliente enviou " + std::to_string(*pontos) + " pontos em " +
                        Text::FormatHundredths(*tempo) + " s; o servidor conta " +
                        std::to_string(score.points) + " pontos em " +
                        Text::FormatHundredths(score.timeCs) + " s (" + std::to_string(certas) +
                        " certas, " + std::to_string(erradas) + " erradas)");
    return FinishReply(db, resultId, msg);
}

}  // namespace

void MissionApi::Register(Router& router) {
    router.AddJson(Method::Post, "/api/inscrever_missao.php", DoInscrever);
    router.AddJson(Method::Get, "/api/get_estado_missao_utilizador.php", DoGetEstado, false);
    router.AddJson(Method::Post, "/api/get_tentativas_gratis.php", DoGetTentativas);
    router.AddJson(Method::Post, "/api/iniciar_missao.php", DoIniciar);
    router.AddJson(Method::Post, "/api/cancelar_missao.php", DoCancelar);
    router.AddJson(Method::Post, "/api/finalizar_missao.php", DoFinalizar, false);
}

}  // namespace agente::server
