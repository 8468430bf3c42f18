// Results, rankings, claims and result detail.
#include "server/api/ResultsApi.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

#include "server/core/DateTime.h"
#include "server/core/ServerLog.h"
#include "server/core/Text.h"
#include "server/domain/PrizeRules.h"
#include "server/domain/QuestionBank.h"
#include "server/domain/QuestionReports.h"
#include "server/domain/Ranking.h"
#include "server/domain/RankingStore.h"
#include "server/domain/Sessions.h"
#include "server/domain/Settings.h"
#include "server/storage/Transaction.h"

namespace agente::server {

namespace {

// Winners exist once a paid or training mission has ended normally.
bool Final(const PrizeRow& p, const std::string& now) {
    // Being cancelled outweighs the end date: a cancelled mission has no winners even after its
    // time has passed.
    return !p.cancelada && p.Ended(now);
}

Json LinesJson(const std::vector<RankingLine>& lines) {
    // Starts as an array so that an empty ranking is sent as [] and not as null.
    Json a = Json::array();
    for (const RankingLine& l : lines) a.push_back(Ranking::LineJson(l));
    return a;
}

// Lists the missions the player signed up for or has a result in, once they are over or cancelled,
// latest end first. Missions still running are left out. Each item is the prize's usual JSON plus
// its winners.
Json DoGetPremiosResultados(ApiRequest& req) {
    // Which prizes a player took part in is that player's own business: the session names the
    // player, and an id sent beside it must be the same one.
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    auto user = req.Has("id_usuario") ? req.PositiveId("id_usuario") : auth->userId;
    if (!user) return Reply::Refuse("Identificador de jogador inválido.");
    if (*user != auth->userId) return Reply::Refuse("Só pode consultar os seus próprios prémios.");
    Connection& db = req.Db();
    std::vector<int64_t> ids;
    // UNION drops duplicates, so a prize with both a sign-up and a result comes once. The
    // parameter ?1 is bound once and used in both halves.
    Statement& st = db.Prepare(
                          "SELECT id_premio FROM inscricoes WHERE id_usuario = ?1 UNION "
                          "SELECT id_premio FROM resultados WHERE id_usuario = ?1")
                        .Bind(*user);
    while (st.Step()) ids.push_back(st.Int(0));
    // The ids are gathered and the statement reset before the loop below runs other queries on the
    // same connection.
    st.Reset();
    std::vector<PrizeRow> prizes;
    for (int64_t id : ids) {
        auto p = PrizeRules::Load(db, id);
        if (p && (p->cancelada || p->Ended(req.Now()))) prizes.push_back(*p);
    }
    // Prizes that end at the same moment are ordered by the higher id first, which keeps the list
    // in the same order from one request to the next.
    std::sort(prizes.begin(), prizes.end(), [](const PrizeRow& a, const PrizeRow& b) {
        return a.dataTermino != b.dataTermino ? a.dataTermino > b.dataTermino : a.id > b.id;
    });
    Json list = Json::array();
    for (const PrizeRow& p : prizes) {
        Json item = PrizeRules::ModelJson(p, req.Now());
        // A cancelled prize stays in the list with an empty `vencedores`, so the key is present in
        // every item.
        item["vencedores"] = LinesJson(Final(p, req.Now()) ? Ranking::Winners(db, p.id)
                                                           : std::vector<RankingLine>{});
        list.push_back(std::move(item));
    }
    Json j = Reply::Envelope(true, "Resultados carregados.");
    j["premios"] = std::move(list);
    return j;
}

// What the whole ranking and a page of it say about the prize, besides the lines: the prize,
// the kind of result, the winners; the sign-ups of a cancelled prize apart, as they come last.
struct Summary {
    Json head;
    Json inscritos = Json::array();
};

// Builds the part that the whole ranking and the page have in common. The caller says whether
// there are lines, since each learns it its own way: from the stamp's highest id, or from the size
// of the snapshot. Winners are looked up only for a final mission with lines.
Summary Summarise(ApiRequest& req, const PrizeRow& p, bool hasLines) {
    Connection& db = req.Db();
    const std::string& now = req.Now();
    bool final = Final(p, now);
    std::vector<RankingLine> winners =
        final && hasLines ? Ranking::Winners(db, p.id) : std::vector<RankingLine>{};

    std::string tipo, mensagem;
    // The order of the cases matters: a cancelled mission reports its cancellation whether or not
    // it has lines. For the rest, a free mission with no lines that is still running gives
    // "sem_resultados_treino" with the message that none has been played yet; once ended, the type
    // is the same and the message says there were no results.
    if (p.cancelada) {
        tipo = "inscricoes_insuficientes";
        mensagem = "Não houve inscrições suficientes nesta missão. Os tokens foram devolvidos.";
    } else if (!hasLines) {
        tipo = p.IsFree() ? "sem_resultados_treino" : "sem_resultados";
        mensagem =
            final ? "Não houve resultados nesta missão." : "Ainda não houve missões realizadas.";
    } else {
        tipo = "ranking";
        mensagem = final ? "" : "Resultados provisórios: a missão ainda está a decorrer.";
    }
    Summary out;
    if (p.cancelada) {
        Statement& st = db.Prepare(
                              "SELECT i.id_usuario, u.nickname, i.tokens_devolvidos, "
                              "i.data_inscricao FROM inscricoes i JOIN utilizadores u ON "
                              "u.id = i.id_usuario WHERE i.id_premio = ? ORDER BY i.id")
                            .Bind(p.id);
        while (st.Step()) {
            // Shaped like a ranking line for someone who did not play: result id 0, "N" in `jogou`
            // and an empty result date, with the tokens given back beside them.
            Json s;
            s["id_resultado"] = 0;
            s["id_usuario"] = st.Int(0);
            s["nickname"] = st.Text(1);
            s["jogou"] = "N";
            s["tokens_devolvidos"] = st.Int(2);
            s["data_inscricao"] = st.Text(3);
            s["data_resultado"] = "";
            out.inscritos.push_back(std::move(s));
        }
        st.Reset();
    }
    // Cents become a decimal amount for the answer: 5000 is sent as 50.0.
    double valor = static_cast<double>(p.valorCentimos) / 100.0;
    // Provisional only while the mission can still be played: a cancelled one is settled.
    const bool provisional = !p.cancelada && !p.Ended(now);
    Json& j = out.head;
    j = Reply::Envelope(true, provisional ? "Resultados provisórios." : "Resultados da missão.");
    j["premio"] = PrizeRules::ModelJson(p, now);
    j["tipo_resultado"] = tipo;
    j["mensagem"] = mensagem;
    j["cancelada_sem_inscritos"] = p.cancelada ? 1 : 0;
    j["tem_resultados"] = hasLines ? 1 : 0;
    j["tem_inscritos"] = p.contador > 0 ? 1 : 0;
    // Answers stay hidden while the mission runs.
    j["pode_abrir_detalhe_resultado"] = final && hasLines ? 1 : 0;
    // The winners share the value equally: 50.0 between two is 25.0 each. With no winners yet the
    // full value is sent, which also keeps the division away from zero.
    j["valor_por_vencedor"] = winners.empty() ? valor : valor / static_cast<double>(winners.size());
    j["vencedores"] = LinesJson(winners);
    return out;
}

// The whole ranking of a prize. Its lines are the kept JSON text of the ranking, shared by
// every answer until the prize's results change; only the few fields around them are built
// here.
RouteOutcome DoGetResultados(ApiRequest& req) {
    auto id = req.PositiveId("id_premio");
    if (!id) return RouteOutcome::OfJson(Reply::Refuse("Identificador de prémio inválido."));
    Connection& db = req.Db();
    auto p = PrizeRules::Load(db, *id);
    if (!p) return RouteOutcome::OfJson(Reply::Refuse("Prémio não encontrado."));
    // The ranking of a cancelled prize is not consulted. For the others the stamp is a cheap way
    // to know whether there are lines, and it also tells the store which version of the text is
    // wanted.
    RankingStamp stamp = p->cancelada ? RankingStamp{} : Ranking::Stamp(db, p->id);
    bool hasLines = stamp.maxId > 0;
    Summary summary = Summarise(req, *p, hasLines);

    // {"ok":…,"vencedores":[…] + ,"ranking": + the kept lines + ,"inscritos":[…]}
    Reply r = Reply::FromJson(summary.head);
    // Drops the closing brace of the head so that more members can follow. The answer is therefore
    // not valid JSON until the last shared piece has been added.
    r.body.pop_back();
    r.body += ",\"ranking\":";
    // Added as a shared pointer, so a long ranking is not copied into each answer. The pieces in
    // `shared` follow the body in the order they are pushed.
    r.shared.push_back(hasLines ? req.Ctx().rankings.LinesText(db, p->id, stamp)
                                : std::make_shared<const std::string>("[]"));
    Json tail;
    tail["inscritos"] = std::move(summary.inscritos);
    // The replace handler puts a substitute character where a nickname holds invalid UTF-8; the
    // default one would throw.
    std::string end = tail.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Turns {"inscritos":[]} into ,"inscritos":[]} so that it continues the object left open
    // above, and its own closing brace ends the whole answer. This relies on the compact dump,
    // where the brace is the first character.
    end[0] = ',';
    r.shared.push_back(std::make_shared<const std::string>(std::move(end)));
    return RouteOutcome::Answer(std::move(r));
}

constexpr int64_t kLinhasPorPagina = 35;

// What a page needs besides its lines, read in one statement: the session of the request's
// token (none: its columns are null), the prize, whether a settlement is due (the page's route
// is registered as not settling, and settles here when one is, then reads again, as the
// settlement may change the prize), the ranking's stamp, and the line of the player whose rank
// is asked (`aroundUser`, else the session's player).
struct PageHead {
    std::optional<Sessions::Row> session;
    PrizeRow prize;
    RankingStamp stamp;
    std::optional<RankEntry> line;
};
// Offsets into the single SELECT of ReadPageHead. The session's four columns come first, then the
// prize's, the due flag, the stamp and the player's line. If the prize had 20 columns, the flag
// would be at 24 and the stamp at 25. A change to the order of that SELECT must be made here as
// well.
constexpr int kHeadPrize = 4;
constexpr int kHeadDue = kHeadPrize + PrizeRules::kRowColumnCount;
constexpr int kHeadStamp = kHeadDue + 1;
constexpr int kHeadLine = kHeadStamp + Ranking::kStampColumnCount;

// Gives nothing only when the prize does not exist. The session and the line are LEFT JOINs, so a
// visitor without a session, or a player without a result, still gets the prize. The session is
// returned as read: the caller must have it accepted before using the player it names.
std::optional<PageHead> ReadPageHead(ApiRequest& req, int64_t prizeId, int64_t aroundUser) {
    static const std::string sql =
        std::string("SELECT ") + Sessions::kColumns + ", " + PrizeRules::kRowColumns +
        ", (SELECT 1 FROM premios WHERE liquidado = 0 AND data_inicio <= ?2 LIMIT 1), " +
        Ranking::StampColumns() +
        ", ml.id_resultado, ml.id_usuario, ml.numero_respostas_certas, ml.numero_pontos_total, "
        "ml.tempo_total_cs FROM premios p LEFT JOIN sessoes s ON s.token_digest = ?3 LEFT JOIN "
        "melhores_resultados ml ON ml.id_premio = p.id_premio AND ml.id_usuario = CASE WHEN "
        "CAST(?4 AS BIGINT) > 0 THEN CAST(?4 AS BIGINT) ELSE s.id_usuario END WHERE "
        "p.id_premio = ?1";
    Connection& db = req.Db();
    const std::string digest = Sessions::DigestOf(req.AuthToken()).value_or("");
    // Runs at most twice. The `continue` goes through the loop's step, which sets `settled`, so
    // the second reading is used even if a prize is still due.
    for (bool settled = false;; settled = true) {
        Statement& st = db.Prepare(sql).Bind(prizeId, req.Now(), digest, aroundUser);
        if (!st.Step()) return std::nullopt;
        if (!st.IsNull(kHeadDue) && !settled) {
            // The statement is released before the settlement runs its own on the same connection;
            // nothing read so far is kept, as it is all read again.
            st.Reset();
            PrizeRules::SettleDuePrizes(db, req.Now());
            continue;
        }
        PageHead h;
        if (!st.IsNull(0)) h.session = Sessions::Read(st);
        h.prize = PrizeRules::ReadRow(st, kHeadPrize);
        h.stamp = Ranking::ReadStamp(st, kHeadStamp);
        // The five columns are read in the order of the SELECT. The closing 0 fills the place of
        // the rank, which this statement does not read; the page takes the rank from the snapshot.
        if (!st.IsNull(kHeadLine))
            h.line = RankEntry{st.Int(kHeadLine),
                               st.Int(kHeadLine + 1),
                               static_cast<int32_t>(st.Int(kHeadLine + 2)),
                               static_cast<int32_t>(st.Int(kHeadLine + 3)),
                               static_cast<int32_t>(st.Int(kHeadLine + 4)),
                               0};
        st.Reset();
        return h;
    }
}

// One page of a ranking: `limite` lines (at most 100) from the line numbered `desde_posicao`
// (from 1), or the page of that size that holds the line of `em_torno_de`. Lines carry their
// dense rank in `posicao`; `versao` names the ranking the page was cut from, and a page asked
// with that `versao` comes from the same ranking while this process keeps it. Three
// statements: the page's head, the page's names, the winners.
Json DoGetRankingPagina(ApiRequest& req) {
    auto id = req.PositiveId("id_premio");
    if (!id) return Reply::Refuse("Identificador de prémio inválido.");
    int64_t limite = kLinhasPorPagina;
    if (req.Has("limite")) {
        auto l = req.PositiveId("limite");
        if (!l) return Reply::Refuse("Limite de linhas inválido.");
        // A larger request is cut to the maximum, not refused, and the reply's `limite` gives the
        // size really used.
        limite = std::min<int64_t>(*l, RankingStore::kLinhasPagina);
    }
    const bool around = req.Has("em_torno_de");
    int64_t desde = 1, aroundUser = 0;
    // With `em_torno_de` present, `desde_posicao` is not looked at, not even to check it.
    if (around) {
        auto user = req.PositiveId("em_torno_de");
        if (!user) return Reply::Refuse("Identificador de jogador inválido.");
        aroundUser = *user;
    } else if (req.Has("desde_posicao")) {
        auto d = req.PositiveId("desde_posicao");
        if (!d) return Reply::Refuse("Posição inicial inválida.");
        desde = *d;
    }
    Connection& db = req.Db();
    auto head = ReadPageHead(req, *id, aroundUser);
    if (!head) return Reply::Refuse("Prémio não encontrado.");
    const PrizeRow* p = &head->prize;
    RankingStore& store = req.Ctx().rankings;
    std::shared_ptr<const RankingSnapshot> ranking;
    std::string versao = req.Field("versao");
    // Keeps a player who turns the pages on one ranking while results still arrive. If that
    // version is no longer kept, the current one is used, and the `versao` in the reply shows the
    // change.
    if (!versao.empty()) ranking = store.Kept(p->id, versao);
    if (!ranking)
        ranking = p->cancelada ? std::make_shared<RankingSnapshot>()
                               : store.Current(db, p->id, head->stamp);
    const auto& linhas = ranking->linhas;
    auto total = static_cast<int64_t>(linhas.size());

    // Whose rank is asked: `em_torno_de`'s player, else the session's (when it holds).
    std::optional<int64_t> asked;
    if (around)
        asked = aroundUser;
    else if (head->session)
        if (auto auth = Sessions::Accept(db, *head->session, req.Now())) asked = auth->userId;
    // 0 means no rank: nobody was asked about, the player has no result, or the ranking in use
    // does not hold the line.
    int64_t minha = 0;
    if (asked && head->line) {
        // The line comes from the database and the ranking may be an older kept one, so the search
        // can fail. The page then stays at the start already chosen.
        int64_t at = ranking->IndexOf(*asked, &*head->line);
        if (at >= 0) {
            if (around) desde = at / limite * limite + 1;
            minha = linhas[static_cast<size_t>(at)].posicao;
        }
    }

    size_t from = static_cast<size_t>(std::min(desde - 1, total));
    size_t to = std::min(linhas.size(), from + static_cast<size_t>(limite));
    // Only the names of this page are fetched, however long the ranking is.
    auto nicknames = RankingStore::Nicknames(
        db, p->id, std::span<const RankEntry>(linhas.data() + from, to - from));

    Summary summary = Summarise(req, *p, total > 0);
    Json& j = summary.head;
    j["versao"] = ranking->versao;
    j["total"] = total;
    j["desde_posicao"] = desde;
    j["limite"] = limite;
    j["minha_posicao"] = minha;
    Json page = Json::array();
    for (size_t i = from; i < to; ++i) {
        const RankEntry& e = linhas[i];
        Json l;
        l["posicao"] = e.posicao;
        l["id_resultado"] = e.idResultado;
        l["id_usuario"] = e.idUsuario;
        l["nickname"] = nicknames[e.idUsuario];
        l["pontos"] = e.pontos;
        l["tempo"] = e.tempoCs;
        l["certas"] = e.certas;
        page.push_back(std::move(l));
    }
    j["linhas"] = std::move(page);
    j["inscritos"] = std::move(summary.inscritos);
    return j;
}

// Marks a winning result as claimed, once, then writes to the administrator and the winner. The
// checks run from ownership to the state of the mission to the win, so a player learns nothing
// about a result of someone else beyond its not being theirs.
Json DoReivindicar(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    auto resultId = req.PositiveId("id_resultado");
    if (!resultId) return Reply::Refuse("Identificador de resultado inválido.");
    Connection& db = req.Db();
    const std::string& now = req.Now();

    // The checks and the UPDATE share one transaction; the refusals in between return without
    // committing it.
    Transaction tx(db);
    Statement& st = db.Prepare(
                          "SELECT id_usuario, id_premio, COALESCE(data_reivindicacao, '') "
                          "FROM resultados WHERE id_resultado = ?")
                        .Bind(*resultId);
    if (!st.Step()) return Reply::Refuse("Resultado não encontrado.");
    int64_t owner = st.Int(0), prizeId = st.Int(1);
    std::string claimed = st.Text(2);
    st.Reset();
    if (owner != auth->userId) return Reply::Refuse("Este resultado não lhe pertence.");
    auto p = PrizeRules::Load(db, prizeId);
    if (!p) return Reply::Refuse("Prémio não encontrado.");
    if (p->IsFree()) return Reply::Refuse("O treino diário não tem prémio para reivindicar.");
    if (p->cancelada) return Reply::Refuse("Esta missão foi cancelada.");
    if (!p->Ended(now)) return Reply::Refuse("A missão ainda não terminou.");
    // The winners are worked out again here instead of being taken from the request. The earlier
    // refusals ensure that the mission has ended and was not cancelled, so the ranking is final.
    auto winners = Ranking::Winners(db, p->id);
    // Compares result ids, not players: another result of the same player is not the one that won.
    bool isWinner = std::any_of(winners.begin(), winners.end(),
                                [&](const RankingLine& l) { return l.idResultado == *resultId; });
    if (!isWinner) return Reply::Refuse("Só o vencedor da missão pode reivindicar o prémio.");
    if (!claimed.empty())
        return Reply::Refuse("Este prémio já foi reivindicado em " + DateTime::ForPlayers(claimed) +
                             ".");
    db.Prepare(
          "UPDATE resultados SET data_reivindicacao = ? "
          "WHERE id_resultado = ? AND data_reivindicacao IS NULL")
        .Bind(now, *resultId)
        .Run();
    // Zero rows changed means that a claim was stored after the date was read above. The IS NULL
    // condition keeps that first date from being overwritten.
    if (db.Changes() != 1) return Reply::Refuse("Este prémio já foi reivindicado.");
    Statement& who =
        db.Prepare("SELECT nickname, email FROM utilizadores WHERE id = ?").Bind(auth->userId);
    std::string nickname, email;
    if (who.Step()) {
        nickname = who.Text(0);
        email = who.Text(1);
    }
    who.Reset();
    std::string adminEmail = Settings::Get(db, "email_admin");
    // The messages go out only after the commit, so nobody is told of a claim that was not stored.
    if (!tx.Commit())
        return Reply::Refuse("Não foi possível reivindicar o prémio. Tente novamente.");

    std::string premio = "prémio \"" + p->nome + "\"";
    // A message that can't be sent does not undo the claim. Each outcome is reported to the client
    // in its own flag.
    bool adminOk = req.Ctx().outbox.Send(
        "reivindicacao-admin", adminEmail, "Prémio reivindicado",
        "O agente " + nickname + " (id " + std::to_string(auth->userId) + ", " + email +
            ") reivindicou o " + premio + " (missão " + std::to_string(p->id) + ") em " + now +
            ". Resultado " + std::to_string(*resultId) + ".");
    bool winnerOk = req.Ctx().outbox.Send("reivindicacao-vencedor", email, "Reivindicação recebida",
                                          "Parabéns, agente " + nickname +
                                              "!\n\nRecebemos a sua reivindicação do " + premio +
                                              ". Entraremos em contacto para combinar a entrega.");
    ServerLog::Info("[ResultsApi] prémio " + std::to_string(p->id) +
                    " reivindicado pelo resultado " + std::to_string(*resultId));
    Json j = Reply::Envelope(true, "Prémio reivindicado com sucesso.");
    j["id_resultado"] = *resultId;
    j["id_premio"] = p->id;
    j["data_reivindicacao"] = now;
    j["email_admin_ok"] = adminOk ? 1 : 0;
    j["email_premiado_ok"] = winnerOk ? 1 : 0;
    return j;
}

// Serves both the answer given and the right one, which is passed as text: "2" becomes "B". Other
// values, the empty one included, read as no answer.
std::string Letter(std::string_view answer) {
    if (answer == "1") return "A";
    if (answer == "2") return "B";
    if (answer == "3") return "C";
    return "(sem resposta)";
}

// Shows a result question by question once its mission has ended. A login is not required: the
// session only decides, in fair mode, whether the right answers are included.
Json DoGetResultadoDetalhe(ApiRequest& req) {
    auto id = req.PositiveId("id_resultado");
    if (!id) return Reply::Refuse("Identificador de resultado inválido.");
    Connection& db = req.Db();
    // In fair mode the right answers are the owner's to see: anyone else could learn the bank
    // from the results of ended prizes.
    std::optional<int64_t> viewer;
    // A missing or refused session does not end the request; it leaves `viewer` empty.
    if (req.Ctx().fairPlay && !req.AuthToken().empty())
        if (auto auth = req.Authenticate()) viewer = auth->userId;
    Statement& st = db.Prepare(
                          "SELECT r.id_resultado, r.id_usuario, r.id_premio, u.nickname, "
                          "r.numero_respostas_certas, r.numero_pontos_total, r.tempo_total_cs, "
                          "r.data_resultado FROM resultados r JOIN utilizadores u ON "
                          "u.id = r.id_usuario WHERE r.id_resultado = ?")
                        .Bind(*id);
    if (!st.Step()) return Reply::Refuse("Resultado não encontrado.");
    Json r;
    r["id_resultado"] = st.Int(0);
    r["id_usuario"] = st.Int(1);
    // An empty `viewer` equals no id, so in fair mode only the result's owner gets the right
    // answers. Outside it they are shown to whoever asks.
    bool showsKey = !req.Ctx().fairPlay || viewer == st.Int(1);
    int64_t prizeId = st.Int(2);
    r["id_premio"] = prizeId;
    r["nickname"] = st.Text(3);
    r["numero_respostas_certas"] = st.Int(4);
    r["numero_pontos_total"] = st.Int(5);
    r["tempo_total_centisegundos"] = st.Int(6);
    r["data_resultado"] = st.Text(7);
    st.Reset();
    auto p = PrizeRules::Load(db, prizeId);
    // The prize is known only after the result has been read, so the fields filled in above are
    // dropped if the mission is still running.
    if (!p || !p->Ended(req.Now()))
        return Reply::Refuse("O detalhe do resultado só fica disponível depois do fim da missão.");
    r["nome_premio"] = p->nome;

    struct Slot {
        int64_t indice, question;
        std::string answer;
    };
    std::vector<Slot> slots;
    Statement& a = db.Prepare(
                         "SELECT indice, id_pergunta, resposta_dada FROM respostas "
                         "WHERE id_resultado = ? ORDER BY indice")
                       .Bind(*id);
    while (a.Step()) slots.push_back({a.Int(0), a.Int(1), a.Text(2)});
    // The answers are copied out and the statement reset before the question bank is queried for
    // each of them.
    a.Reset();
    Json perguntas = Json::array();
    for (const Slot& s : slots) {
        Json q;
        q["indice"] = s.indice;
        q["id_pergunta"] = s.question;
        // A question id of 0 means the game had none to ask there. That slot, and one whose
        // question the bank no longer finds, gets the placeholder text and empty options, so the
        // list still has an entry for each answer.
        auto found = s.question > 0 ? QuestionBank::Find(db, s.question) : std::nullopt;
        q["pergunta"] = found ? found->pergunta : "(o jogo não tinha pergunta para esta região)";
        q["hipotese1"] = found ? found->hipotese1 : "";
        q["hipotese2"] = found ? found->hipotese2 : "";
        q["hipotese3"] = found ? found->hipotese3 : "";
        // When the key is withheld the field is absent, not blank. A "-" means that the key may be
        // shown but the question was not found.
        if (showsKey) q["resposta_certa"] = found ? Letter(std::to_string(found->certa)) : "-";
        q["resposta_dada"] = Letter(s.answer);
        perguntas.push_back(std::move(q));
    }
    // Copied here and moved below, as the answer carries the list twice: inside `resultado` and
    // beside it. The copy must come first, since the move empties the list.
    r["perguntas"] = perguntas;
    Json j = Reply::Envelope(true, "Detalhe do resultado.");
    j["resultado"] = std::move(r);
    j["perguntas"] = std::move(perguntas);
    return j;
}

// A logged-in player reports a question of a result's detail, with a reason from the list. The
// question must be one the result answered, and the detail must be open (the mission ended). A
// report sent again (a second press, a repeated request) is answered as the first was, and adds
// nothing.
Json DoReportarPergunta(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    auto resultId = req.PositiveId("id_resultado");
    if (!resultId) return Reply::Refuse("Identificador de resultado inválido.");
    auto questionId = req.PositiveId("id_pergunta");
    if (!questionId) return Reply::Refuse("Identificador de pergunta inválido.");
    // The reason must match an entry of the list, and it is that entry's code that is stored,
    // logged and sent back, not the text of the request.
    const QuestionReports::Reason* reason = QuestionReports::FindReason(req.Field("motivo"));
    if (!reason) return Reply::Refuse("Escolha um dos motivos da lista.");
    Connection& db = req.Db();
    // One query answers two things: whether the question was part of the result, and which prize
    // it belongs to, needed for the check of the end date.
    Statement& st = db.Prepare(
                          "SELECT r.id_premio FROM respostas a JOIN resultados r ON "
                          "r.id_resultado = a.id_resultado WHERE a.id_resultado = ? AND "
                          "a.id_pergunta = ?")
                        .Bind(*resultId, *questionId);
    bool answered = st.Step();
    int64_t prizeId = answered ? st.Int(0) : 0;
    st.Reset();
    if (!answered) return Reply::Refuse("Esta pergunta não faz parte deste resultado.");
    auto p = PrizeRules::Load(db, prizeId);
    if (!p || !p->Ended(req.Now()))
        return Reply::Refuse("As perguntas só podem ser reportadas depois do fim da missão.");
    bool novo =
        QuestionReports::Record(db, auth->userId, *resultId, *questionId, reason->code, req.Now());
    // Must come before `novo` is used: false is read below as a repeated report, and a failed
    // write would otherwise be thanked as one already made.
    if (db.HasError())
        return Reply::Refuse("Não foi possível registar o reporte. Tente novamente.");
    if (novo)
        ServerLog::Info("[ResultsApi] pergunta " + std::to_string(*questionId) + " reportada (" +
                        std::string(reason->code) + ") no resultado " + std::to_string(*resultId));
    Json j = Reply::Envelope(true, novo ? "Obrigado, agente. A pergunta vai ser revista."
                                        : "Já tinha reportado esta pergunta. Obrigado, agente.");
    j["id_resultado"] = *resultId;
    j["id_pergunta"] = *questionId;
    j["motivo"] = std::string(reason->code);
    // Lets the client tell a repeat from a first report, as both succeed; only a first one is
    // logged.
    j["ja_reportada"] = novo ? 0 : 1;
    return j;
}

}  // namespace

void ResultsApi::Register(Router& router) {
    router.AddJson(Method::Get, "/api/get_premios_resultados.php", DoGetPremiosResultados);
    // Registered apart from the plain JSON routes because its handler returns a whole reply, with
    // the shared ranking text in pieces.
    router.AddJsonReply(Method::Get, "/api/get_resultados.php", DoGetResultados, true);
    // Registered as not settling because ReadPageHead does that itself, and only when its own
    // query finds a prize due; this saves a page request a separate check.
    router.AddJson(Method::Get, "/api/get_ranking_pagina.php", DoGetRankingPagina, false);
    router.AddJson(Method::Post, "/api/reivindicar_premio.php", DoReivindicar);
    router.AddJson(Method::Get, "/api/get_resultado_detalhe.php", DoGetResultadoDetalhe);
    router.AddJson(Method::Post, "/api/reportar_pergunta.php", DoReportarPergunta);
}

}  // namespace agente::server
