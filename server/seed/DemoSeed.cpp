// The demo seed.
#include "server/seed/DemoSeed.h"

#include <array>
#include <vector>

#include "server/core/DateTime.h"
#include "server/core/SecureToken.h"
#include "server/core/ServerLog.h"
#include "server/domain/AccountRules.h"
#include "server/domain/ImageStore.h"
#include "server/domain/PrizeRules.h"
#include "server/domain/QuestionBank.h"
#include "server/domain/TokenLedger.h"
#include "server/seed/DemoPictures.h"
#include "server/seed/DemoQuestions.h"
#include "server/storage/Transaction.h"

namespace agente::server {

namespace {

// Fills the database with a demo: pictures, questions, a demo account, a few players, and prizes
// that are open, running, ended and cancelled. Apply works in dependency order, since sign-ups
// need user and prize ids and plays need the question bank. Running it again keeps existing
// pictures and users, and makes a prize anew only when the one holding its role no longer matches
// that role's state. Every date is derived from the `now` passed in, so the states hold relative
// to that moment. Accounts and prizes share one transaction, and the cancellation is settled only
// after it commits.
constexpr long long kHour = 3600;
constexpr long long kDay = 86400;

struct SeedPlayer {
    const char* nickname;
    const char* nome;
    const char* email;
};

// Apply refers to these players by position: 0 to 3 join the running and ended prizes, 4 the
// cancelled one. Reordering changes who plays, and fewer than five entries would break the
// indexing.
const SeedPlayer kPlayers[] = {
    {"Lince", "Lúcia Lince", "lince@jogadores.agente.local"},
    {"Falcão", "Fábio Falcão", "falcao@jogadores.agente.local"},
    {"Coruja", "Carla Coruja", "coruja@jogadores.agente.local"},
    {"Raposa", "Rui Raposa", "raposa@jogadores.agente.local"},
    {"Golfinho", "Gil Golfinho", "golfinho@jogadores.agente.local"},
    {"Pantera", "Paula Pantera", "pantera@jogadores.agente.local"},
};

// Returns 0 when no account has the email. The text is compared as given, so callers pass it in
// the form in which it was stored.
int64_t FindUser(Connection& db, const std::string& email) {
    Statement& st = db.Prepare("SELECT id FROM utilizadores WHERE email = ?").Bind(email);
    int64_t id = st.Step() ? st.Int(0) : 0;
    st.Reset();
    return id;
}

// The account is created already confirmed, and `hash` is stored as it comes. The id must be read
// before any other insert on this connection.
int64_t InsertUser(Connection& db, const std::string& nome, const std::string& nickname,
                   const std::string& email, const std::string& hash, const std::string& now) {
    db.Prepare(
          "INSERT INTO utilizadores (nome, nickname, nickname_chave, email, password_hash, "
          "data_nascimento, pais, email_confirmado, criado_em) "
          "VALUES (?, ?, ?, ?, ?, '1990-05-17', 'Portugal', 1, ?)")
        .Bind(nome, nickname, AccountRules::NicknameKey(nickname), email, hash, now)
        .Run();
    return db.LastInsertId();
}

// The hour of `t` moved by `offset` seconds, minutes and seconds zeroed: tidy dates on cards.
std::string HourFrom(const std::string& now, long long offset) {
    // Keeps the first 13 characters, the date and the hour. At 15:47:10 an offset of minus two
    // hours gives 13:00:00, so the result can be almost an hour earlier than asked.
    std::string t = DateTime::AddSeconds(now, offset);
    return t.substr(0, 13) + ":00:00";
}

// `role` is stored as chave_seed and is also compared as literal text in CurrentRole, so the two
// must change together. `pictures` holds numbers from 1 to 9, matching the premio files that Apply
// stores. Values are in cents: 14990 is 149.90.
struct PrizePlan {
    const char* role;
    const char* nome;
    const char* descricao;
    int64_t minimo;
    int64_t custo;
    int64_t valorCentimos;
    std::array<int, 3> pictures;
};

const PrizePlan kInscricoes = {
    "inscricoes",
    "Auscultadores sem fios",
    "Auscultadores sem fios com cancelamento de ruído e 30 horas de bateria. Inscreva-se antes "
    "do início: a missão só se realiza com pelo menos 3 agentes inscritos.",
    3,
    5,
    14990,
    {1, 2, 3}};
const PrizePlan kADecorrer = {
    "a_decorrer",
    "Consola portátil",
    "Consola de jogos portátil com ecrã de 7 polegadas e 512 GB. A missão está a decorrer: os "
    "agentes inscritos jogam uma vez até ao fim do prazo.",
    3,
    10,
    29900,
    {4, 5, 6}};
const PrizePlan kTerminada = {
    "terminada",
    "Bicicleta de montanha",
    "Bicicleta de montanha com quadro de alumínio e 21 velocidades. Missão terminada: veja o "
    "ranking final e o vencedor.",
    3,
    8,
    45000,
    {7, 8, 9}};
// The minimum of 5 is above the two sign-ups Apply makes, which is what gets this prize cancelled.
const PrizePlan kCancelada = {
    "cancelada",
    "Relógio inteligente",
    "Relógio inteligente com GPS e monitor de ritmo cardíaco. A missão não teve inscrições "
    "suficientes e foi cancelada; os tokens foram devolvidos.",
    5,
    6,
    19900,
    {2, 5, 8}};

// Apply passes liquidado as 0 for the prize still to start and the one to be cancelled by
// settlement, and as 1 for the two whose start has passed and which must stay alive. The end is
// written twice, as the current and the original one.
int64_t InsertPrize(Connection& db, const PrizePlan& s, const std::string& inicio,
                    const std::string& termino, int64_t liquidado, const std::string& now) {
    auto pic = [&](int i) { return "/imagens/premio" + std::to_string(s.pictures[i]) + ".png"; };
    db.Prepare(
          "INSERT INTO premios (nome_premio, descricao, numero_inscricoes, valor_centimos, "
          "custo_tokens, ativo, imagem1, imagem2, imagem3, data_inicio, data_termino, "
          "data_termino_original, liquidado, chave_seed, criado_em) "
          "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(s.nome, s.descricao, s.minimo, s.valorCentimos, s.custo, pic(0), pic(1), pic(2),
              inicio, termino, termino, liquidado, s.role, now)
        .Run();
    return db.LastInsertId();
}

// A sign-up paid like a player's. The demo account is given the cost first, so repeated seeds
// never drain it.
void SignUp(Connection& db, int64_t user, int64_t prize, int64_t cost, const std::string& when,
            bool gift) {
    // The gift and the charge carry the same reference, such as "premio:12", which ties both to
    // the prize.
    std::string ref = "premio:" + std::to_string(prize);
    if (gift) TokenLedger::Apply(db, user, cost, "oferta_demo", ref, when);
    // The charge comes before the row, so a sign-up is never recorded when the ledger refuses the
    // payment.
    if (!TokenLedger::Apply(db, user, -cost, "inscricao", ref, when)) return;
    db.Prepare(
          "INSERT INTO inscricoes (id_usuario, id_premio, custo_pago, data_inscricao) "
          "VALUES (?, ?, ?, ?)")
        .Bind(user, prize, cost, when)
        .Run();
}

// A finished play with `right` right answers out of eight questions of the bank.
void Play(Connection& db, int64_t user, int64_t prize, const std::vector<Question>& bank, int right,
          int64_t timeCs, int rotation, const std::string& when) {
    // Session, result and answers are inserted in that order because each needs the id of the row
    // before it. Only the digest of a fresh token is stored and the token itself is not kept. The
    // session ends 10 seconds after the play time: 16050 hundredths gives 160 + 10 = 170 seconds.
    db.Prepare(
          "INSERT INTO sessoes_missao (id_usuario, id_premio, token_digest, estado, "
          "origem_inicio, tentativa_numero, data_inicio, data_fim) "
          "VALUES (?, ?, ?, 'terminada', 'seed', 1, ?, ?)")
        .Bind(user, prize, SecureToken::Digest(SecureToken::New()), when,
              DateTime::AddSeconds(when, timeCs / 100 + 10))
        .Run();
    int64_t session = db.LastInsertId();
    // Points as the scoring model gives them: 180000 + 30000 per right answer, minus 30000 per
    // wrong one, minus 1000 per second.
    int64_t points = 180000 + 30000 * right - 30000 * (8 - right) - timeCs * 10;
    // Six right in 16050 hundredths gives 180000 + 180000 - 60000 - 160500 = 139500. A slow or
    // poor play would go below zero and is held at 0.
    if (points < 0) points = 0;
    db.Prepare(
          "INSERT INTO resultados (id_sessao, id_usuario, id_premio, numero_respostas_certas, "
          "respostas_certas_cliente, numero_pontos_total, tempo_total_cs, conta_ranking, "
          "data_resultado) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?)")
        .Bind(session, user, prize, right, right, points, timeCs,
              DateTime::AddSeconds(when, timeCs / 100 + 10))
        .Run();
    int64_t result = db.LastInsertId();
    for (int n = 0; n < 8; ++n) {
        // Rotation 1 starts at 11, 24, 37, so each play gets a different set. With more than 91
        // questions the eight picks are distinct, since they span 7 * 13 = 91. The bank must not
        // be empty, because its size is the divisor.
        const Question& q = bank[static_cast<size_t>((rotation * 11 + n * 13) % bank.size())];
        // The first `right` answers are correct; the others take the next option (1 to 2, 2 to 3,
        // 3 to 1), which is never the correct one.
        int answer = n < right ? q.certa : (q.certa % 3) + 1;
        db.Prepare(
              "INSERT INTO respostas (id_resultado, indice, id_pergunta, resposta_dada) "
              "VALUES (?, ?, ?, ?)")
            .Bind(result, n + 1, q.id, std::to_string(answer))
            .Run();
    }
}

// An id of 0 means no prize holds the role. `fits` is false both then and for an outdated prize,
// so Apply needs to test only that.
struct RoleState {
    int64_t id = 0;
    bool fits = false;
};

// The demo prize holding a role, and whether it is still in that role's state.
RoleState CurrentRole(Connection& db, const char* role, const std::string& now) {
    RoleState r;
    Statement& st = db.Prepare("SELECT id_premio FROM premios WHERE chave_seed = ?").Bind(role);
    if (st.Step()) r.id = st.Int(0);
    st.Reset();
    if (r.id == 0) return r;
    auto p = PrizeRules::Load(db, r.id);
    if (!p) return r;
    std::string name = role;
    if (name == "inscricoes") r.fits = !p->cancelada && !p->Started(now);
    // Running is not enough: the prize must also have reached its minimum of sign-ups.
    if (name == "a_decorrer") r.fits = p->Running(now) && p->contador >= p->numeroInscricoes;
    if (name == "terminada") r.fits = !p->cancelada && p->Ended(now) && p->temResultados;
    if (name == "cancelada") r.fits = p->cancelada;
    // A prize that has moved on keeps its row and history and loses only the role key, so the
    // replacement becomes the one this lookup finds next time.
    if (!r.fits)
        db.Prepare("UPDATE premios SET chave_seed = NULL WHERE id_premio = ?").Bind(r.id).Run();
    return r;
}

}  // namespace

Status DemoSeed::Apply(Connection& db, PasswordHasher& hasher, const std::string& now,
                       const Options& options) {
    // The same key form is checked, looked up and stored, so a later run with the same option
    // finds the account.
    std::string demoEmail = AccountRules::EmailKey(options.email);
    if (Status s = AccountRules::Email(demoEmail); !s)
        return Status::Fail("email da conta de demonstração inválido");
    if (Status s = AccountRules::Password(options.password); !s)
        return Status::Fail("password da conta de demonstração inválida: " + s.message);

    // Pictures and questions first: they do not depend on time.
    for (int i = 0; i < DemoPictures::kCount; ++i) {
        // Picture 0 is treino.png; 1 to 9 become premio1.png to premio9.png, the names InsertPrize
        // links to.
        std::string name = i == 0 ? "treino.png" : "premio" + std::to_string(i) + ".png";
        if (!ImageStore::Has(db, name)) {
            Status s = ImageStore::Put(db, name, DemoPictures::Make(i));
            if (!s) return s;
        }
    }
    {
        // The questions have their own transaction, which ends with this block; a later failure
        // does not undo them once committed.
        Transaction tx(db);
        for (const DemoQuestion& q : DemoQuestions::All()) {
            auto added = QuestionBank::Add(db, {0, q.regiao, q.pergunta, q.a, q.b, q.c, q.certa});
            if (!added) return Status::Fail(added.message);
        }
        if (!tx.Commit()) return Status::Fail(db.ErrorText());
    }

    // The demo account's hash is made outside the write transaction (it takes a while).
    int64_t demo = FindUser(db, demoEmail);
    std::string demoHash;
    // Hashing happens only for a missing account, so a changed password option leaves an existing
    // demo account's password as it was.
    if (demo == 0) {
        auto h = hasher.Hash(options.password);
        if (!h) return Status::Fail("não foi possível calcular a password da demonstração");
        demoHash = *h;
    }
    // Settling first brings due prizes up to date, so CurrentRole judges their real state below.
    PrizeRules::SettleDuePrizes(db, now);
    PrizeRules::EnsureDailyFreePrize(db, now);

    Transaction tx(db);
    if (demo == 0) {
        demo = InsertUser(db, "Agente de Demonstração", "AgenteDemo", demoEmail, demoHash, now);
        TokenLedger::Apply(db, demo, 100, "oferta_demo", "conta", now);
    }
    std::vector<int64_t> players;
    for (const SeedPlayer& p : kPlayers) {
        int64_t id = FindUser(db, p.email);
        // Seeded players cannot log in: their hash is not a password hash.
        if (id == 0) {
            id = InsertUser(db, p.nome, p.nickname, p.email, "!", now);
            // Fifty tokens cover a full seeding: player 0 pays 5 + 10 + 8 = 23.
            TokenLedger::Apply(db, id, 50, "oferta_demo", "conta", now);
        }
        players.push_back(id);
    }
    std::vector<Question> bank = QuestionBank::All(db);
    // Play divides by the bank's size, so an empty bank has to stop here.
    if (bank.empty()) return Status::Fail("banco de perguntas vazio");

    // The start lies at least 47 hours ahead after rounding down. One sign-up against a minimum of
    // 3 leaves room to see the prize fill.
    if (RoleState r = CurrentRole(db, kInscricoes.role, now); !r.fits) {
        std::string inicio = HourFrom(now, 2 * kDay);
        int64_t id =
            InsertPrize(db, kInscricoes, inicio, DateTime::AddSeconds(inicio, 3 * kDay), 0, now);
        SignUp(db, players[0], id, kInscricoes.custo, now, false);
    }
    if (RoleState r = CurrentRole(db, kADecorrer.role, now); !r.fits) {
        // At 15:47 the start becomes 13:00 today and the end 16:00 in two days; the extra hour
        // makes up for the rounding, so more than two days remain.
        std::string inicio = HourFrom(now, -2 * kHour);
        int64_t id = InsertPrize(db, kADecorrer, inicio, HourFrom(now, 2 * kDay + kHour), 1, now);
        std::string before = DateTime::AddSeconds(inicio, -kDay);
        // Four players and the demo account make five sign-ups, above the minimum of 3 that
        // CurrentRole checks. They are dated a day before the start.
        for (int i = 0; i < 4; ++i)
            SignUp(db, players[static_cast<size_t>(i)], id, kADecorrer.custo, before, false);
        SignUp(db, demo, id, kADecorrer.custo, before, true);
        // The start is at least two hours back, so twenty minutes after it is already past. Player
        // 3 and the demo account sign up but get no result here.
        std::string played = DateTime::AddSeconds(inicio, 20 * 60);
        Play(db, players[0], id, bank, 6, 16050, 1, played);
        Play(db, players[1], id, bank, 5, 17025, 2, played);
        Play(db, players[2], id, bank, 7, 15010, 3, played);
    }
    if (RoleState r = CurrentRole(db, kTerminada.role, now); !r.fits) {
        std::string inicio = HourFrom(now, -4 * kDay);
        std::string termino = HourFrom(now, -kDay);
        int64_t id = InsertPrize(db, kTerminada, inicio, termino, 1, now);
        std::string before = DateTime::AddSeconds(inicio, -kDay);
        for (int i = 0; i < 4; ++i)
            SignUp(db, players[static_cast<size_t>(i)], id, kTerminada.custo, before, false);
        SignUp(db, demo, id, kTerminada.custo, before, true);
        // One day after the start falls well inside the three days the prize was open.
        std::string played = DateTime::AddSeconds(inicio, kDay);
        // The demo account wins, so its claim can be tried.
        Play(db, demo, id, bank, 8, 14025, 4, played);
        // Players 0 and 1 both have seven right, so time separates them: 209500 points against
        // 205000, both below the demo account's 279750.
        Play(db, players[0], id, bank, 7, 15050, 5, played);
        Play(db, players[1], id, bank, 7, 15500, 6, played);
        Play(db, players[2], id, bank, 6, 16000, 7, played);
        Play(db, players[3], id, bank, 5, 17000, 8, played);
    }
    bool cancelNeeded = false;
    if (RoleState r = CurrentRole(db, kCancelada.role, now); !r.fits) {
        // The start is a day back and the end about a day ahead, so the prize is already due for
        // settlement when it is inserted.
        std::string inicio = HourFrom(now, -kDay);
        int64_t id =
            InsertPrize(db, kCancelada, inicio, DateTime::AddSeconds(inicio, 2 * kDay), 0, now);
        std::string before = DateTime::AddSeconds(inicio, -kDay);
        SignUp(db, players[4], id, kCancelada.custo, before, false);
        SignUp(db, demo, id, kCancelada.custo, before, true);
        // Settlement waits for the commit below, when the prize and both its sign-ups are stored.
        cancelNeeded = true;
    }
    if (!tx.Commit())
        return Status::Fail("não foi possível gravar a demonstração: " + db.ErrorText());
    // The cancelled prize goes through the same rule as any other: too few sign-ups at its
    // start, so it is cancelled and every sign-up refunded.
    if (cancelNeeded) PrizeRules::SettleDuePrizes(db, now);
    // Settling returns nothing that is looked at here, so the connection's error state is checked
    // before success is reported.
    if (db.HasError()) return Status::Fail(db.ErrorText());
    ServerLog::Info("[seed] demonstração pronta; conta de demonstração: " + demoEmail);
    return Status::Ok();
}

}  // namespace agente::server
