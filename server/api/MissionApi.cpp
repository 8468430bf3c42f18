// Sign-up, mission state, free attempts, mission sessions and results.
#include "server/api/MissionApi.h"

#include <algorithm>

#include "server/core/DateTime.h"
#include "server/core/SecureToken.h"
#include "server/core/ServerLog.h"
#include "server/core/Text.h"
#include "server/domain/PrizeRules.h"
#include "server/domain/QuestionBank.h"
#include "server/domain/Settings.h"
#include "server/domain/TokenLedger.h"
#include "server/storage/Transaction.h"

namespace agente::server {

namespace {

constexpr const char* kBadPrizeId = "Identificador de prémio inválido.";
constexpr const char* kNoPrize = "Prémio não encontrado.";
constexpr const char* kMaintenance = "Servidor em manutenção.";
constexpr const char* kNoGameSession = "Sessão de jogo não encontrada para este prémio.";

int64_t Count(Connection& db, std::string_view sql, int64_t user, int64_t prize) {
    Statement& st = db.Prepare(sql).Bind(user, prize);
    int64_t n = st.Step() ? st.Int(0) : 0;
    st.Reset();
    return n;
}

bool SignedUp(Connection& db, int64_t user, int64_t prize) {
    return Count(db, "SELECT COUNT(*) FROM inscricoes WHERE id_usuario = ? AND id_premio = ?", user,
                 prize) > 0;
}

// Where a player stands in a paid mission. It counts as played once its session finished,
// was abandoned, or was left open past the restart grace; a session opened moments ago may be
// one whose answer never reached the device.
struct PaidMission {
    enum State { NotStarted, JustOpened, Played, LeftOpen } state = NotStarted;
    int64_t openSession = 0;

    bool CountsAsPlayed() const { return state == Played || state == LeftOpen; }
};

PaidMission PaidMissionOf(Connection& db, int64_t user, int64_t prize, const std::string& now) {
    std::string graceStart = DateTime::AddSeconds(now, -MissionApi::kRestartGraceSeconds);
    Statement& st = db.Prepare(
                          "SELECT id_sessao, estado, data_inicio FROM sessoes_missao "
                          "WHERE id_usuario = ? AND id_premio = ?")
                        .Bind(user, prize);
    PaidMission m;
    while (st.Step()) {
        std::string estado = st.Text(1);
        if (estado != "aberta") {
            m.state = PaidMission::Played;
            break;
        }
        m.openSession = st.Int(0);
        m.state = st.Text(2) > graceStart ? PaidMission::JustOpened : PaidMission::LeftOpen;
    }
    st.Reset();
    return m;
}

int64_t AttemptsUsed(Connection& db, int64_t user, int64_t prize) {
    return Count(db, "SELECT COUNT(*) FROM sessoes_missao WHERE id_usuario = ? AND id_premio = ?",
                 user, prize);
}

Json DoInscrever(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    auto id = req.PositiveId("id_premio");
    if (!id) return Reply::Refuse(kBadPrizeId);
    Connection& db = req.Db();
    if (Settings::InMaintenance(db)) return Reply::Refuse(kMaintenance);

    Transaction tx(db);
    auto p = PrizeRules::Load(db, *id);
    if (!p) return Reply::Refuse(kNoPrize);
    if (p->ativo != 1) return Reply::Refuse("Esta missão não está disponível.");
    if (p->IsFree()) return Reply::Refuse("O treino diário não precisa de inscrição.");
    if (p->cancelada) return Reply::Refuse("Esta missão foi cancelada por falta de inscrições.");
    if (p->Started(req.Now())) return Reply::Refuse("As inscrições para esta missão já terminaram.");
    if (SignedUp(db, auth->userId, p->id)) return Reply::Refuse("Já está inscrito nesta missão.");
    auto balance = TokenLedger::Apply(db, auth->userId, -p->custo, "inscricao",
                                      "premio:" + std::to_string(p->id), req.Now());
    if (!balance) {
        if (db.HasError()) return Reply::Refuse("Não foi possível fazer a inscrição.");
        // The client opens the token shop on exactly this text.
        return Reply::Refuse("SEM_TOKENS");
    }
    db.Prepare(
          "INSERT INTO inscricoes (id_usuario, id_premio, custo_pago, data_inscricao) "
          "VALUES (?, ?, ?, ?)")
        .Bind(auth->userId, p->id, p->custo, req.Now())
        .Run();
    if (!tx.Commit()) return Reply::Refuse("Não foi possível fazer a inscrição.");
    Json j = Reply::Envelope(true, "Inscrição efetuada com sucesso.");
    j["id_usuario"] = auth->userId;
    j["id_premio"] = p->id;
    j["numero_tokens"] = *balance;
    return j;
}

Json DoGetEstado(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    auto id = req.PositiveId("id_premio");
    if (!id) return Reply::Refuse(kBadPrizeId);
    Connection& db = req.Db();
    auto p = PrizeRules::Load(db, *id);
    if (!p) return Reply::Refuse(kNoPrize);
    bool free = p->IsFree();
    int64_t limit = free ? Settings::GetInt(db, "tentativas_gratis_por_dia") : 0;
    int64_t used = free ? AttemptsUsed(db, auth->userId, p->id) : 0;
    Json j = Reply::Envelope(true, "Estado da missão.");
    j["id_usuario"] = auth->userId;
    j["id_premio"] = p->id;
    j["inscrito"] = !free && SignedUp(db, auth->userId, p->id);
    j["ja_jogou"] =
        free ? used > 0 : PaidMissionOf(db, auth->userId, p->id, req.Now()).CountsAsPlayed();
    j["numero_tokens"] = TokenLedger::Balance(db, auth->userId);
    j["eh_treino_gratis"] = free;
    j["limite_tentativas_diarias"] = limit;
    j["tentativas_usadas"] = used;
    j["tentativas_restantes"] = std::max<int64_t>(0, limit - used);
    return j;
}

Json DoGetTentativas(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused, "SESSAO");
    auto id = req.PositiveId("id_premio");
    if (!id) return Reply::Refuse(kBadPrizeId, "PARAMETRO");
    Connection& db = req.Db();
    auto p = PrizeRules::Load(db, *id);
    if (!p) return Reply::Refuse(kNoPrize, "PREMIO");
    if (!p->IsFree()) return Reply::Refuse("Este prémio não é um treino grátis.", "PREMIO_PAGO");
    int64_t limit = Settings::GetInt(db, "tentativas_gratis_por_dia");
    int64_t used = AttemptsUsed(db, auth->userId, p->id);
    Json j = Reply::Envelope(true, "Tentativas de hoje.");
    j["id_premio"] = p->id;
    j["id_usuario"] = auth->userId;
    j["tentativas_usadas"] = used;
    j["tentativas_restantes"] = std::max<int64_t>(0, limit - used);
    j["limite_tentativas_diarias"] = limit;
    j["data_ref"] = p->dataInicio.substr(0, 10);
    j["erro"] = "";
    return j;
}

Json DoIniciar(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    auto id = req.PositiveId("id_premio");
    if (!id) return Reply::Refuse(kBadPrizeId);
    Connection& db = req.Db();
    if (Settings::InMaintenance(db)) return Reply::Refuse(kMaintenance);
    std::string origem = Text::Utf8Truncate(Text::Trim(req.Field("origem_inicio")), 32);
    if (!Text::IsValidUtf8(origem)) origem.clear();

    Transaction tx(db);
    auto p = PrizeRules::Load(db, *id);
    if (!p) return Reply::Refuse(kNoPrize);
    if (p->ativo != 1) return Reply::Refuse("Esta missão não está disponível.");
    if (p->cancelada) return Reply::Refuse("Esta missão foi cancelada por falta de inscrições.");
    if (!p->Started(req.Now())) return Reply::Refuse("A missão ainda não começou.");
    if (p->Ended(req.Now())) return Reply::Refuse("A missão já terminou.");

    std::string token = SecureToken::New();
    std::string digest = SecureToken::Digest(token);
    int64_t sessionId = 0;
    bool reused = false;
    if (!p->IsFree()) {
        if (!SignedUp(db, auth->userId, p->id)) return Reply::Refuse("Não se inscreveu nesta missão.");
        PaidMission played = PaidMissionOf(db, auth->userId, p->id, req.Now());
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
            db.Prepare(
                  "UPDATE sessoes_missao SET token_digest = ?, origem_inicio = ? "
                  "WHERE id_sessao = ?")
                .Bind(digest, origem, sessionId)
                .Run();
            reused = true;
        }
    }
    int64_t attempt = 1;
    if (sessionId == 0) {
        if (p->IsFree()) {
            int64_t used = AttemptsUsed(db, auth->userId, p->id);
            if (used >= Settings::GetInt(db, "tentativas_gratis_por_dia"))
                return Reply::Refuse("Tentativas esgotadas de hoje.");
            attempt = used + 1;
        }
        db.Prepare(
              "INSERT INTO sessoes_missao (id_usuario, id_premio, token_digest, estado, "
              "origem_inicio, tentativa_numero, data_inicio) VALUES (?, ?, ?, 'aberta', ?, ?, ?)")
            .Bind(auth->userId, p->id, digest, origem, attempt, req.Now())
            .Run();
        sessionId = db.LastInsertId();
    }
    if (!tx.Commit()) return Reply::Refuse("Não foi possível iniciar a missão. Tente novamente.");
    Json j = Reply::Envelope(true, "Missão iniciada. Boa sorte, agente!");
    j["id_sessao"] = sessionId;
    j["token_sessao"] = token;
    j["id_premio"] = p->id;
    j["id_usuario"] = auth->userId;
    j["reutilizada"] = reused;
    j["sessao_antiga_cancelada"] = false;
    j["data_inicio_servidor"] = req.Now();
    return j;
}

struct GameSession {
    int64_t id = 0;
    int64_t user = 0;
    int64_t prize = 0;
    std::string estado;
    int64_t attempt = 0;
};

std::optional<GameSession> FindGameSession(Connection& db, std::string_view token, int64_t user) {
    if (!SecureToken::LooksLikeToken(token)) return std::nullopt;
    Statement& st = db.Prepare(
                          "SELECT id_sessao, id_usuario, id_premio, estado, tentativa_numero "
                          "FROM sessoes_missao WHERE token_digest = ? AND id_usuario = ?")
                        .Bind(SecureToken::Digest(token), user);
    if (!st.Step()) return std::nullopt;
    GameSession s{st.Int(0), st.Int(1), st.Int(2), st.Text(3), st.Int(4)};
    st.Reset();
    return s;
}

Json DoCancelar(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused, "SESSAO");
    Connection& db = req.Db();
    std::string motivo = Text::Trim(req.Field("motivo"));
    if (motivo.empty() || !Text::IsValidUtf8(motivo)) motivo = "Sessão abandonada.";
    motivo = Text::Utf8Truncate(motivo, 200);

    Transaction tx(db);
    auto s = FindGameSession(db, Text::Trim(req.Field("token_sessao")), auth->userId);
    if (!s) return Reply::Refuse("Sessão de jogo não encontrada.", "SESSAO_JOGO");
    auto p = PrizeRules::Load(db, s->prize);
    std::string msg = "A sessão de jogo já estava encerrada.";
    if (s->estado == "aberta") {
        db.Prepare(
              "UPDATE sessoes_missao SET estado = 'cancelada', motivo = ?, data_fim = ? "
              "WHERE id_sessao = ? AND estado = 'aberta'")
            .Bind(motivo, req.Now(), s->id)
            .Run();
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

Json FinishReply(Connection& db, int64_t resultId, std::string_view msg) {
    Statement& st = db.Prepare(
                          "SELECT r.id_resultado, r.id_sessao, r.numero_respostas_certas, "
                          "r.numero_pontos_total, r.tempo_total_cs, s.tentativa_numero FROM "
                          "resultados r JOIN sessoes_missao s ON s.id_sessao = r.id_sessao "
                          "WHERE r.id_resultado = ?")
                        .Bind(resultId);
    Json j = Reply::Envelope(true, msg);
    if (st.Step()) {
        j["id_resultado"] = st.Int(0);
        j["id_sessao"] = st.Int(1);
        j["numero_respostas_certas"] = st.Int(2);
        j["numero_pontos_total"] = st.Int(3);
        j["tempo_total"] = st.Int(4);
        j["tentativa_numero"] = st.Int(5);
    }
    st.Reset();
    return j;
}

int64_t ResultOfSession(Connection& db, int64_t sessionId) {
    Statement& st =
        db.Prepare("SELECT id_resultado FROM resultados WHERE id_sessao = ?").Bind(sessionId);
    int64_t id = st.Step() ? st.Int(0) : 0;
    st.Reset();
    return id;
}

struct Slot {
    int64_t question = -1;
    std::string answer;
};

Json DoFinalizar(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    auto prizeId = req.PositiveId("id_premio");
    if (!prizeId) return Reply::Refuse(kBadPrizeId);
    Connection& db = req.Db();

    Transaction tx(db);
    auto s = FindGameSession(db, Text::Trim(req.Field("token_sessao")), auth->userId);
    if (!s || s->prize != *prizeId) return Reply::Refuse(kNoGameSession);
    if (s->estado == "terminada") {
        // The same session sent again (a retried pending result): the first record stands.
        int64_t existing = ResultOfSession(db, s->id);
        return FinishReply(db, existing, "Resultado já registado.");
    }
    if (s->estado == "cancelada")
        return Reply::Refuse(
            "Esta missão foi cancelada (abandonada) e o resultado não pode ser registado.");

    auto certasCliente = Text::ParseInt(Text::Trim(req.Field("numero_respostas_certas")));
    if (!certasCliente || *certasCliente < 0 || *certasCliente > MissionApi::kSlots)
        return Reply::Refuse("Resultado inválido: o número de respostas certas tem de estar entre 0 e 8.");
    auto pontos = Text::ParseInt(Text::Trim(req.Field("numero_pontos_total")));
    if (!pontos || *pontos < 0)
        return Reply::Refuse("Resultado inválido: os pontos têm de ser um número inteiro não negativo.");
    if (*pontos > MissionApi::kMaxPoints)
        return Reply::Refuse("Resultado impossível: uma missão não pode ultrapassar " +
                      std::to_string(MissionApi::kMaxPoints) + " pontos.");
    auto tempo = Text::ParseHundredths(Text::Trim(req.Field("tempo_total")));
    if (!tempo)
        return Reply::Refuse(
            "Resultado inválido: o tempo tem de ser um número de segundos com ponto decimal "
            "(ex.: 95.25).");
    if (*tempo > MissionApi::kMaxTimeCs)
        return Reply::Refuse("Resultado impossível: uma missão não pode durar mais de " +
                      std::to_string(MissionApi::kMaxTimeCs / 100) + " segundos.");

    Slot slots[MissionApi::kSlots];
    for (int n = 1; n <= MissionApi::kSlots; ++n) {
        std::string idText = Text::Trim(req.Field("id_pergunta" + std::to_string(n)));
        std::string answer = Text::Trim(req.Field("resposta_dada" + std::to_string(n)));
        Slot& slot = slots[n - 1];
        if (!idText.empty()) {
            auto q = Text::ParseInt(idText);
            if (!q || *q < -1 || *q == 0)
                return Reply::Refuse("Resultado inválido: id_pergunta" + std::to_string(n) +
                              " não é o número de uma pergunta.");
            slot.question = *q;
        }
        if (!answer.empty() && answer != "1" && answer != "2" && answer != "3")
            return Reply::Refuse("Resultado inválido: resposta_dada" + std::to_string(n) +
                          " tem de ser 1, 2, 3 ou vazia.");
        slot.answer = answer;
    }
    // The client's count is not trusted: right answers are counted again from the answers
    // against the bank, for the questions the bank knows (a slot -1 had no question).
    int64_t certas = 0;
    for (const Slot& slot : slots) {
        if (slot.question <= 0 || slot.answer.empty()) continue;
        auto q = QuestionBank::Find(db, slot.question);
        if (q && std::to_string(q->certa) == slot.answer) ++certas;
    }
    auto p = PrizeRules::Load(db, s->prize);
    bool counts = p && !p->cancelada && !p->Ended(req.Now());

    db.Prepare(
          "UPDATE sessoes_missao SET estado = 'terminada', data_fim = ? "
          "WHERE id_sessao = ? AND estado = 'aberta'")
        .Bind(req.Now(), s->id)
        .Run();
    db.Prepare(
          "INSERT INTO resultados (id_sessao, id_usuario, id_premio, numero_respostas_certas, "
          "respostas_certas_cliente, numero_pontos_total, tempo_total_cs, conta_ranking, "
          "data_resultado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(s->id, auth->userId, s->prize, certas, *certasCliente, *pontos, *tempo,
              counts ? 1 : 0, req.Now())
        .Run();
    int64_t resultId = db.LastInsertId();
    for (int n = 0; n < MissionApi::kSlots; ++n)
        db.Prepare(
              "INSERT INTO respostas (id_resultado, indice, id_pergunta, resposta_dada) "
              "VALUES (?, ?, ?, ?)")
            .Bind(resultId, n + 1, slots[n].question, slots[n].answer)
            .Run();
    if (!tx.Commit()) return Reply::Refuse("Não foi possível registar o resultado. Tente novamente.");

    std::string msg = counts ? "Resultado registado."
                             : "Resultado registado depois do fim da missão: não conta para o "
                               "ranking.";
    if (certas != *certasCliente)
        msg += " O servidor contou " + std::to_string(certas) + " respostas certas.";
    ServerLog::Info("[MissionApi] resultado " + std::to_string(resultId) + " do prémio " +
                    std::to_string(s->prize) + (counts ? "" : " (fora do prazo)"));
    return FinishReply(db, resultId, msg);
}

}  // namespace

void MissionApi::Register(Router& router) {
    router.AddJson(Method::Post, "/api/inscrever_missao.php", DoInscrever);
    router.AddJson(Method::Get, "/api/get_estado_missao_utilizador.php", DoGetEstado);
    router.AddJson(Method::Post, "/api/get_tentativas_gratis.php", DoGetTentativas);
    router.AddJson(Method::Post, "/api/iniciar_missao.php", DoIniciar);
    router.AddJson(Method::Post, "/api/cancelar_missao.php", DoCancelar);
    router.AddJson(Method::Post, "/api/finalizar_missao.php", DoFinalizar);
}

}  // namespace agente::server
