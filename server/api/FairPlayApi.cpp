// GO, questions and answers of a fair session.
#include "server/api/FairPlayApi.h"

#include <climits>

#include "server/api/MissionApi.h"
#include "server/core/DateTime.h"
#include "server/core/ServerLog.h"
#include "server/core/Text.h"
#include "server/domain/FairPlay.h"
#include "server/domain/FairRecords.h"
#include "server/domain/PrizeRules.h"
#include "server/domain/QuestionBank.h"
#include "server/storage/Transaction.h"

namespace agente::server {

namespace {

// Runs a mission whose clock, questions and score are kept by the server. The client calls the
// routes in turn: GO draws the UFOs and fixes the start, the question route serves a UFO once the
// ship could have reached it, and the answer route stores the choice and sets the earliest arrival
// at the next UFO. FairPlay::Replay works out score and end from the stored times, and Settle
// records the result once the replay has ended. Close does this for other code that finishes a
// session. Anything a route writes is committed before it reports success.
constexpr const char* kNoSession = "Sessão de jogo não encontrada.";
constexpr const char* kEnded = "A missão já terminou.";
constexpr const char* kTryAgain = "Não foi possível registar. Tente novamente.";

// Gives the place and number only. The question's id stays on the server until the UFO is served.
Json UfoJson(const FairUfo& u) {
    Json j;
    j["indice"] = u.indice;
    j["latitude"] = u.lugar.latitude;
    j["longitude"] = u.lugar.longitude;
    return j;
}

// The eight answer slots of the result: the question of each UFO the player was served, with
// the answer the server counted; -1 for a UFO never reached.
std::vector<AnswerSlot> SlotsOf(const FairSession& s, const FairReplay& r) {
    // Slots beyond the session's UFOs stay as created, and UFOs beyond kSlots are left out.
    std::vector<AnswerSlot> slots(MissionApi::kSlots);
    for (size_t i = 0; i < s.ufos.size() && i < slots.size(); ++i) {
        const FairUfo& u = s.ufos[i];
        if (!u.servedMs) continue;
        slots[i].question = u.question;
        // The replay counts answers from the first UFO on. With r.answers at 3, slots 0 to 2 get
        // their answer, and a fourth UFO that was served but not counted keeps just its question.
        if (static_cast<int>(i) < r.answers) slots[i].answer = u.answer;
    }
    return slots;
}

// Records the replay's result; the result's id, or 0 when the session was closed meanwhile.
int64_t Record(ApiRequest& req, const GameSession& session, const FairSession& fair,
               const FairReplay& r, const std::optional<PrizeRow>& prize) {
    Connection& db = req.Db();
    std::string endText = DateTime::Format(static_cast<std::time_t>(r.endMs / 1000));
    // The prize is judged at the moment the mission ended, not when it is recorded: a mission that
    // ended at 12:00 for a prize closing at 12:01 still counts if it is settled at 12:05. A
    // missing or cancelled prize does not count.
    bool counts = prize && !prize->cancelada && !prize->Ended(endText);
    int64_t id = MissionRecords::RecordResult(db, session, r.right, r.right, r.points, r.timeCs,
                                              counts, SlotsOf(fair, r), req.Now());
    if (id != 0)
        ServerLog::Info("[FairPlay] resultado " + std::to_string(id) + " do prémio " +
                        std::to_string(session.prize) + ": " + std::to_string(r.points) +
                        " pontos em " + Text::FormatHundredths(r.timeCs) + " s (" +
                        std::to_string(r.right) + " certas, " + std::to_string(r.wrong) +
                        " erradas)" + (counts ? "" : " (fora do prazo)"));
    return id;
}

// What every fair route opens with: the login, and the player's own session of token_sessao
// (another player's token is not found), in the request's transaction.
struct FairCall {
    GameSession session;
    // Empty until GO has been asked for; DoGo then fills it in.
    std::optional<FairSession> fair;
    // The clock is read once per request, so the checks, the stored times and the replay all work
    // with the same instant.
    long long nowMs = 0;
};

// Fills in refusal only when it returns nothing, and the caller then sends it as it is.
std::optional<FairCall> OpenFairCall(ApiRequest& req, Json& refusal) {
    auto auth = req.Authenticate();
    if (!auth) {
        refusal = Reply::Refuse(Sessions::kRefused, "SESSAO");
        return std::nullopt;
    }
    Connection& db = req.Db();
    auto s = MissionRecords::FindSession(db, Text::Trim(req.Field("token_sessao")), auth->userId);
    if (!s) {
        refusal = Reply::Refuse(kNoSession, "SESSAO_JOGO");
        return std::nullopt;
    }
    return FairCall{*s, FairRecords::Load(db, s->id), req.Ctx().clock.NowMillis()};
}

// The same for the routes that come after GO: a session with no GO yet is refused.
std::optional<FairCall> OpenFairCallAfterGo(ApiRequest& req, Json& refusal) {
    auto call = OpenFairCall(req, refusal);
    if (call && !call->fair) {
        refusal = Reply::Refuse("Esta missão ainda não tem GO.", "SEM_GO");
        return std::nullopt;
    }
    return call;
}

// The refusal of a route that came after the end, with the result when there is one.
Json EndedRefusal(Connection& db, const GameSession& s) {
    Json j = Reply::Refuse(kEnded, "TERMINADA");
    if (int64_t id = MissionRecords::ResultOfSession(db, s.id)) {
        Json r = MissionApi::FinishReply(db, id, "");
        // FinishReply is a complete answer, so its own ok and msg are removed before it is nested
        // inside this refusal.
        r.erase("ok");
        r.erase("msg");
        j["resultado"] = std::move(r);
    }
    return j;
}

// Closes an open session whose replay has ended by `nowMs`; true when it has ended (closed
// here or before).
bool Settle(ApiRequest& req, FairCall& call) {
    // Needs call.fair to be set, since the replay dereferences it. It writes without committing,
    // so a caller that gets true has to commit before it answers.
    if (call.session.estado != "aberta") return true;
    FairReplay r = FairPlay::Replay(*call.fair, call.nowMs);
    if (!r.ended) return false;
    auto prize = PrizeRules::Load(req.Db(), call.session.prize);
    Record(req, call.session, *call.fair, r, prize);
    // Keeps the copy in memory in step: AnswerReply and a second Settle in the same request read
    // the state from here.
    call.session.estado = "terminada";
    return true;
}

// Numbers start at 1: with 8 UFOs, 1 to 8 pass, while 0, 9 and text that is no number give
// nothing. The range is checked before the cast to int, so a huge value cannot wrap into a valid
// one.
std::optional<int> IndexField(ApiRequest& req, const FairSession& fair) {
    auto k = Text::ParseInt(Text::Trim(req.Field("indice")));
    if (!k || *k < 1 || *k > static_cast<long long>(fair.ufos.size())) return std::nullopt;
    return static_cast<int>(*k);
}

Json DoGo(ApiRequest& req) {
    Connection& db = req.Db();
    Transaction tx(db);
    Json refusal;
    auto call = OpenFairCall(req, refusal);
    if (!call) return refusal;
    if (call->session.estado != "aberta") return EndedRefusal(db, call->session);
    // Only the first GO draws the questions and fixes the times. A repeated call finds them stored
    // and gets the same start and the current UFO.
    if (!call->fair) {
        FairSession s;
        s.sessionId = call->session.id;
        s.startMs = FairRecords::StartMs(db, s.sessionId);
        s.askedMs = call->nowMs;
        s.goMs = FairPlay::GoFor(s.startMs, s.askedMs);
        s.ufos = FairPlay::Draw(QuestionBank::All(db));
        if (s.ufos.empty()) return Reply::Refuse("Não há perguntas para a missão.", "PERGUNTAS");
        // Only the first UFO gets its earliest time here, counted from GO: a GO at 10000 ms and a
        // flight of 4000 ms give 14000. Each later one gets it when the UFO before it is answered.
        s.ufos[0].earliestMs = s.goMs + FairPlay::FlightMs(FairPlay::Start(), s.ufos[0].lugar);
        FairRecords::Create(db, s);
        call->fair = std::move(s);
    } else if (Settle(req, *call)) {
        if (!tx.Commit()) return Reply::Refuse(kTryAgain, "ERRO");
        return EndedRefusal(db, call->session);
    }
    if (!tx.Commit()) return Reply::Refuse(kTryAgain, "ERRO");
    const FairSession& s = *call->fair;
    Json j = Reply::Envelope(true, "GO marcado.");
    j["go_ms"] = s.goMs;
    j["hora_go"] = DateTime::IsoWithOffset(s.goMs);
    // Sent beside go_ms so that a client can count down by the difference of the two, without
    // relying on its own clock.
    j["agora_ms"] = call->nowMs;
    j["total_perguntas"] = s.ufos.size();
    j["ufo"] = UfoJson(*s.Current());
    return j;
}

Json DoPergunta(ApiRequest& req) {
    Connection& db = req.Db();
    Transaction tx(db);
    Json refusal;
    auto call = OpenFairCallAfterGo(req, refusal);
    if (!call) return refusal;
    if (Settle(req, *call)) {
        if (!tx.Commit()) return Reply::Refuse(kTryAgain, "ERRO");
        return EndedRefusal(db, call->session);
    }
    FairSession& s = *call->fair;
    auto waiting = [&](const char* msg, const char* code, long long untilMs) {
        Json j = Reply::Refuse(msg, code);
        // The time left in milliseconds: with untilMs at 14000 and the request at 12500, the
        // client is told to wait 1500.
        j["espera_ms"] = untilMs - call->nowMs;
        return j;
    };
    if (call->nowMs < s.goMs) return waiting("A missão ainda não começou.", "ANTES_GO", s.goMs);
    auto k = IndexField(req, s);
    if (!k) return Reply::Refuse("Número de pergunta inválido.", "PARAMETRO");
    FairUfo& u = s.ufos[static_cast<size_t>(*k - 1)];
    // Only UFOs past the current one are refused; the current one and those before it can be asked
    // for again.
    if (*k > s.Current()->indice)
        return Reply::Refuse("Esta pergunta ainda não está disponível.", "NAO_DISPONIVEL");
    // The flight check and the time stamp belong to the first serving. Asking again returns the
    // same question and leaves the first time in place, so a repeat does not restart the player's
    // clock.
    if (!u.servedMs) {
        // A UFO with no earliest time yet counts as out of reach.
        long long earliest = u.earliestMs.value_or(LLONG_MAX);
        if (call->nowMs < earliest)
            return waiting("A nave ainda não pode ter chegado a este OVNI.", "CEDO", earliest);
        FairRecords::SetServed(db, s.sessionId, u.indice, call->nowMs);
        if (!tx.Commit()) return Reply::Refuse(kTryAgain, "ERRO");
    }
    auto q = QuestionBank::Find(db, u.question);
    if (!q) return Reply::Refuse("Pergunta não encontrada.", "PERGUNTAS");
    Json j = Reply::Envelope(true, "Pergunta.");
    j["indice"] = u.indice;
    j["id_pergunta"] = q->id;
    j["localizacao"] = q->localizacao;
    j["pergunta"] = q->pergunta;
    j["hipotese1"] = q->hipotese1;
    j["hipotese2"] = q->hipotese2;
    j["hipotese3"] = q->hipotese3;
    return j;
}

// The answer to slot k as the server counted it (a second copy gets the same), with what
// follows: the next UFO, or the result.
Json AnswerReply(Connection& db, const FairCall& call, const FairUfo& u) {
    const FairSession& s = *call.fair;
    auto q = QuestionBank::Find(db, u.question);
    // Replays up to the moment of this answer rather than to now, so a repeated request gets the
    // score as it stood then. The caller must have set answeredMs.
    FairReplay at = FairPlay::Replay(s, *u.answeredMs);
    Json j = Reply::Envelope(true, u.right ? "Resposta certa." : "Resposta errada.");
    j["indice"] = u.indice;
    j["certa"] = u.right;
    j["resposta_certa"] = q ? std::to_string(q->certa) : "";
    j["numero_respostas_certas"] = at.right;
    j["pontos"] = at.points;
    bool ended = call.session.estado != "aberta";
    j["terminada"] = ended;
    if (ended) {
        Json r = EndedRefusal(db, call.session);
        if (r.contains("resultado")) j["resultado"] = r["resultado"];
    } else if (const FairUfo* next = s.Current()) {
        j["ufo"] = UfoJson(*next);
    }
    return j;
}

Json DoResposta(ApiRequest& req) {
    Connection& db = req.Db();
    Transaction tx(db);
    Json refusal;
    auto call = OpenFairCallAfterGo(req, refusal);
    if (!call) return refusal;
    FairSession& s = *call->fair;
    auto k = IndexField(req, s);
    if (!k) return Reply::Refuse("Número de pergunta inválido.", "PARAMETRO");
    std::string resposta = Text::Trim(req.Field("resposta"));
    if (resposta != "1" && resposta != "2" && resposta != "3")
        return Reply::Refuse("A resposta tem de ser 1, 2 ou 3.", "PARAMETRO");
    FairUfo& u = s.ufos[static_cast<size_t>(*k - 1)];
    // Looked at before the mission is settled, so a repeat of the last answer still gets its reply
    // after the mission has ended, not the refusal for a finished one.
    if (u.answeredMs) {
        // The first arrival counts: a copy gets its answer, another choice nothing.
        if (u.answer != resposta)
            return Reply::Refuse("Esta pergunta já foi respondida com outra resposta.",
                                 "JA_RESPONDIDA");
        if (Settle(req, *call) && !tx.Commit()) return Reply::Refuse(kTryAgain, "ERRO");
        return AnswerReply(db, *call, u);
    }
    // Closes a mission that ended before this answer arrived; the answer is then not stored.
    if (Settle(req, *call)) {
        if (!tx.Commit()) return Reply::Refuse(kTryAgain, "ERRO");
        return EndedRefusal(db, call->session);
    }
    if (!u.servedMs) return Reply::Refuse("Esta pergunta ainda não foi servida.", "NAO_SERVIDA");
    auto q = QuestionBank::Find(db, u.question);
    if (!q) return Reply::Refuse("Pergunta não encontrada.", "PERGUNTAS");
    // The copy in memory is changed along with the database, because Settle and AnswerReply replay
    // this copy.
    u.answer = resposta;
    u.right = std::to_string(q->certa) == resposta;
    u.answeredMs = call->nowMs;
    FairRecords::SetAnswered(db, s.sessionId, u.indice, u.answer, u.right, call->nowMs);
    // While the mission goes on, the next UFO opens after the flight from this one: an answer at
    // 50000 ms and a flight of 6000 ms give 56000.
    if (!Settle(req, *call)) {
        const FairUfo* next = s.Current();
        FairRecords::SetEarliest(db, s.sessionId, next->indice,
                                 call->nowMs + FairPlay::FlightMs(u.lugar, next->lugar));
    }
    if (!tx.Commit()) return Reply::Refuse(kTryAgain, "ERRO");
    return AnswerReply(db, *call, u);
}

}  // namespace

// Returns the id of the recorded result, or 0 when the session was already closed. It opens no
// transaction of its own, so committing is up to the caller. Half of LLONG_MAX is far beyond any
// real end and still leaves room to add times without overflow.
int64_t FairPlayApi::Close(ApiRequest& req, const GameSession& session,
                           const std::optional<PrizeRow>& prize) {
    Connection& db = req.Db();
    auto fair = FairRecords::Load(db, session.id);
    if (!fair) {
        // GO never asked: the mission ran from the latest GO it could have had, with no answer.
        FairSession none;
        none.sessionId = session.id;
        none.startMs = FairRecords::StartMs(db, session.id);
        none.goMs = FairPlay::GoFor(none.startMs, LLONG_MAX);
        fair = none;
    }
    // Its end as the replay sees it, however far off: no answer can come now.
    FairReplay r = FairPlay::Replay(*fair, LLONG_MAX / 2);
    return Record(req, session, *fair, r, prize);
}

// All three are POST because each can write: even asking for a question stores the time it was
// served or closes a mission that has ended.
void FairPlayApi::Register(Router& router) {
    router.AddJson(Method::Post, "/api/jogo_justo_go.php", DoGo);
    router.AddJson(Method::Post, "/api/jogo_justo_pergunta.php", DoPergunta);
    router.AddJson(Method::Post, "/api/jogo_justo_resposta.php", DoResposta);
}

}  // namespace agente::server
