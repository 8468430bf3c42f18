// Sign-ups, cancellations with refunds, mission sessions, free attempts and the finish call,
// over HTTP: the money and fairness rules, also under concurrent requests.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "server/core/DateTime.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

using ServerMissions = ServerFixture;

// Runs `n` copies of `fn` at the same moment; answers how many returned true.
int Parallel(int n, const std::function<bool()>& fn) {
    // Both counters live on this stack frame and the threads hold references to them, so every
    // thread has to be joined before the return.
    std::atomic<int> ready{0}, ok{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&] {
            // Each thread reports in and then spins until all n have done so. No call to fn starts
            // while threads are still being created, which makes the calls overlap as much as
            // possible.
            ++ready;
            while (ready < n) std::this_thread::yield();
            // An exception that leaves a thread ends the whole process, so fn should turn a bad
            // answer into false instead of throwing.
            if (fn()) ++ok;
        });
    for (auto& t : threads) t.join();
    return ok;
}

// Walks one prize through an accepted sign-up, a repeated one, one without enough tokens and one
// after the start, checking after each that only the accepted one moved tokens: Ana goes from 12
// to 7 and stays there.
TEST_P(ServerMissions, SignUpDebitsTheCostOnceAndOnlyBeforeTheStart) {
    // With a minimum of 1, Ana's sign-up is enough for the mission to go ahead. The late sign-up
    // is then refused because sign-ups have closed, not because the mission was cancelled.
    int64_t prize = AddPrize({.custo = 5, .minimo = 1});
    Player ana = NewPlayer("Ana", 12);
    Player poor = NewPlayer("Pobre", 3);

    HttpAnswer a = Post("/api/inscrever_missao.php",
                        {{"auth_token", ana.token}, {"id_premio", std::to_string(prize)}});
    ASSERT_EQ(a.json["ok"], true) << a.body;
    EXPECT_EQ(a.json["numero_tokens"], 7);
    EXPECT_EQ(a.json["id_premio"], prize);
    HttpAnswer twice = Post("/api/inscrever_missao.php",
                            {{"auth_token", ana.token}, {"id_premio", std::to_string(prize)}});
    EXPECT_EQ(twice.json["ok"], false);
    EXPECT_EQ(twice.json["msg"], "Já está inscrito nesta missão.");
    EXPECT_EQ(Balance(ana.id), 7);

    HttpAnswer noTokens = Post("/api/inscrever_missao.php",
                               {{"auth_token", poor.token}, {"id_premio", std::to_string(prize)}});
    EXPECT_EQ(noTokens.json["ok"], false);
    EXPECT_EQ(noTokens.json["msg"], "SEM_TOKENS");
    EXPECT_EQ(Balance(poor.id), 3);
    // Neither the repeated sign-up nor the one without tokens may leave a row behind.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM inscricoes WHERE id_premio = ?", prize), 1);

    HttpAnswer catalogue = Get("/api/get_premios.php");
    // Without this flag, a catalogue that left the prize out would skip the checks in the loop and
    // the test would pass.
    bool seen = false;
    for (const auto& p : catalogue.json["premios"])
        if (p["id_premio"] == prize) {
            seen = true;
            EXPECT_EQ(p["contador_inscricoes"], 1);
            EXPECT_EQ(p["tem_inscricoes"], 1);
        }
    EXPECT_TRUE(seen);

    Advance(2 * 3600);
    // Twenty tokens are plenty for a cost of 5, so only the closed sign-ups can explain the
    // refusal.
    Player late = NewPlayer("Tarde", 20);
    HttpAnswer closed = Post("/api/inscrever_missao.php",
                             {{"auth_token", late.token}, {"id_premio", std::to_string(prize)}});
    EXPECT_EQ(closed.json["msg"], "As inscrições para esta missão já terminaram.");
    EXPECT_EQ(Balance(late.id), 20);
    EXPECT_EQ(Post("/api/inscrever_missao.php", {{"auth_token", late.token}, {"id_premio", "999"}})
                  .json["msg"],
              "Prémio não encontrado.");
}

TEST_P(ServerMissions, ConcurrentSignUpsNeverDebitTwiceNorBelowZero) {
    int64_t prize = AddPrize({.custo = 5});
    Player one = NewPlayer("Um", 5);
    // All sixteen requests see a player who can pay exactly once. If the balance check and the
    // debit could be split by another request, two might be accepted or the balance could fall to
    // -5.
    int accepted = Parallel(16, [&] {
        return Post("/api/inscrever_missao.php",
                    {{"auth_token", one.token}, {"id_premio", std::to_string(prize)}})
            .Ok();
    });
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(Balance(one.id), 0);

    // Ten tokens for four prizes of five, each tried by four requests at once: two sign-ups.
    Player two = NewPlayer("Dois", 10);
    std::vector<int64_t> prizes;
    for (int i = 0; i < 4; ++i) prizes.push_back(AddPrize({.custo = 5}));
    std::atomic<int> next{0};
    accepted = Parallel(16, [&] {
        // The shared counter hands out prizes 0, 1, 2, 3, 0 and so on, so each prize gets four of
        // the sixteen requests. Which two prizes win is left open; only the number of sign-ups is
        // fixed.
        int64_t p = prizes[static_cast<size_t>(next++ % 4)];
        return Post("/api/inscrever_missao.php",
                    {{"auth_token", two.token}, {"id_premio", std::to_string(p)}})
            .Ok();
    });
    EXPECT_EQ(accepted, 2);
    EXPECT_EQ(Balance(two.id), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM inscricoes WHERE id_usuario = ?", two.id), 2);
    // The movements include the opening credit: +10 - 5 - 5 = 0, the same as the balance. A debit
    // made without its movement, or a movement without its debit, would break this match.
    EXPECT_EQ(Scalar("SELECT COALESCE(SUM(delta), 0) FROM movimentos_tokens WHERE id_usuario = ?",
                     two.id),
              0);
}

// Enough database connections (and so route workers) for many sign-ups to run side by side.
class ServerSignUpRace : public ServerFixture {
protected:
    void Configure(ServerOptions& options) override { options.dbConnections = 48; }
};

TEST_P(ServerSignUpRace, PlayersSigningUpToOnePrizeAtOnceAreEachSignedUpAndChargedOnce) {
    // Rounds of every player signing up to one prize at once; one player in ten also sends a
    // copy of its sign-up (as when the first answer seems lost): one copy signs up, the other
    // finds the player signed up. Nothing else may come back, however the requests race.
    constexpr int kPlayers = 400, kCopies = kPlayers / 10, kRounds = 3;
    // Each player gets 3 × 3 + 1 = 10 tokens, enough for three rounds at a cost of 3 with 1 left
    // over. A double charge in an early round would leave too little for a later one, and a missed
    // charge would show in the final balance.
    std::vector<Player> players;
    for (int i = 0; i < kPlayers; ++i)
        players.push_back(NewPlayer("Par" + std::to_string(i), 3 * kRounds + 1));
    // The refusal is compared as status and exact body, so a server error or any other message
    // counts as a wrong answer.
    const std::string kSignedUp = "200 {\"ok\":false,\"msg\":\"Já está inscrito nesta missão.\"}";
    for (int round = 0; round < kRounds; ++round) {
        int64_t prize = AddPrize({.custo = 3, .minimo = 1});
        // The 440 calls take the numbers 0 to 439. Modulo 400, the last 40 fall on players 0 to 39
        // again, and those are the players who send two copies.
        std::atomic<int> next{0};
        std::mutex mutex;
        // A multiset keeps equal answers apart: two "ok" for one player differ from a single "ok",
        // so a double sign-up cannot hide. It also ignores which copy was answered first.
        std::vector<std::multiset<std::string>> answers(static_cast<size_t>(kPlayers));
        Parallel(kPlayers + kCopies, [&] {
            size_t i = static_cast<size_t>(next++ % kPlayers);
            HttpAnswer a =
                Post("/api/inscrever_missao.php",
                     {{"auth_token", players[i].token}, {"id_premio", std::to_string(prize)}});
            // The lock is taken only after the answer has arrived, so it guards the shared answers
            // without making the requests wait for one another.
            std::lock_guard lock(mutex);
            answers[i].insert(a.Ok() ? "ok" : std::to_string(a.status) + " " + a.body);
            return true;
        });
        int wrong = 0;
        for (size_t i = 0; i < answers.size(); ++i) {
            std::multiset<std::string> expected = {"ok"};
            if (i < static_cast<size_t>(kCopies)) expected.insert(kSignedUp);
            // All mismatches are counted, but only the first five are printed, to keep a broad
            // failure readable. Reading the last element needs a non-empty set, which holds
            // because each player sent at least one request.
            if (answers[i] != expected && ++wrong <= 5)
                ADD_FAILURE() << "round " << round << ", " << players[i].nickname << ": "
                              << *answers[i].rbegin();
        }
        EXPECT_EQ(wrong, 0) << "round " << round;
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM inscricoes WHERE id_premio = ?", prize), kPlayers);
    }
    for (const Player& p : players) {
        // 10 - 3 × 3 = 1 token is left after the three rounds.
        EXPECT_EQ(Balance(p.id), 1) << p.nickname;
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM movimentos_tokens WHERE id_usuario = ? AND "
                         "motivo = 'inscricao'",
                         p.id),
                  kRounds)
            << p.nickname;
    }
}

TEST_P(ServerSignUpRace, SignUpsRacingTheStartAreEachRefundedWhenTooFewCame) {
    // Sign-ups keep coming while the start passes, and each request may settle the prize (it
    // needs more players than come): whatever lands before the settlement is refunded with
    // the rest, once, and nothing lands after it.
    constexpr int kPlayers = 240;
    // The minimum of 1000 is out of reach for 240 players, so the settlement has to cancel the
    // prize. Each player holds exactly the cost of 3, so every token of an accepted sign-up is at
    // stake in the refund.
    int64_t prize = AddPrize({.startsIn = 60, .custo = 3, .minimo = 1000});
    std::vector<Player> players;
    for (int i = 0; i < kPlayers; ++i) players.push_back(NewPlayer("Cor" + std::to_string(i), 3));
    std::atomic<int> next{0}, signedUp{0}, answered{0};
    Parallel(kPlayers, [&] {
        const Player& p = players[static_cast<size_t>(next++)];
        HttpAnswer a = Post("/api/inscrever_missao.php",
                            {{"auth_token", p.token}, {"id_premio", std::to_string(prize)}});
        // A request that comes after the start may find the prize closed or already cancelled,
        // depending on who settled it first. Both are proper refusals; any other answer fails.
        EXPECT_TRUE(a.Ok() ||
                    a.json.value("msg", "") == "As inscrições para esta missão já terminaram." ||
                    a.json.value("msg", "") == "Esta missão foi cancelada por falta de inscrições.")
            << a.status << " " << a.body;
        if (a.Ok()) ++signedUp;
        // The start passes while most sign-ups are still queued or under way.
        if (++answered == kPlayers / 4) Advance(61);
        return true;
    });
    // All the threads have been joined by now. This last request touches the prizes once more, so
    // that the settlement is done before the database is read.
    Get("/api/get_premios.php");
    // Some came before the start and some after, or the race proved nothing.
    EXPECT_GT(signedUp, 0);
    // If this or the line above fails, the timing missed the race; it does not by itself show a
    // wrong refund.
    EXPECT_LT(signedUp, kPlayers);
    // Each accepted answer must have its row, and no refused request may have left one.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM inscricoes WHERE id_premio = ?", prize), signedUp);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM inscricoes WHERE id_premio = ? AND "
                     "tokens_devolvidos <> 3",
                     prize),
              0);
    EXPECT_EQ(Scalar("SELECT cancelada_sem_inscritos FROM premios WHERE id_premio = ?", prize), 1);
    for (const Player& p : players) {
        // Both ways end at 3 tokens: an accepted player paid 3 and got 3 back, and a refused one
        // never paid.
        EXPECT_EQ(Balance(p.id), 3) << p.nickname;
        // The movements of a refunded player are +3 - 3 + 3 and those of a refused one just +3, so
        // the sum is 3 for both. A second refund would make it 6.
        EXPECT_EQ(Scalar("SELECT COALESCE(SUM(delta), 0) FROM movimentos_tokens WHERE "
                         "id_usuario = ?",
                         p.id),
                  3)
            << p.nickname;
    }
}

TEST_P(ServerMissions, TooFewSignUpsAtTheStartCancelTheMissionAndRefundEveryoneOnce) {
    // Three sign-ups are needed and only two come. A pays all 5 tokens and B keeps 3 of 8, so the
    // refund is checked both from an empty balance and from one with tokens left.
    int64_t prize = AddPrize({.custo = 5, .minimo = 3});
    Player a = NewPlayer("A", 5), b = NewPlayer("B", 8);
    for (const Player& p : {a, b})
        ASSERT_EQ(Post("/api/inscrever_missao.php",
                       {{"auth_token", p.token}, {"id_premio", std::to_string(prize)}})
                      .json["ok"],
                  true);
    EXPECT_EQ(Balance(a.id), 0);
    Advance(3601);
    // Many requests touch the prizes at once; the refund still happens exactly once.
    Parallel(8, [&] { return Get("/api/get_premios.php").status == 200; });
    EXPECT_EQ(Balance(a.id), 5);
    EXPECT_EQ(Balance(b.id), 8);
    // One more request after the settlement must find it done and pay nothing further.
    Get("/api/get_premios.php");
    EXPECT_EQ(Balance(a.id), 5);

    HttpAnswer r = Get("/api/get_resultados.php?id_premio=" + std::to_string(prize));
    ASSERT_EQ(r.json["ok"], true);
    EXPECT_EQ(r.json["tipo_resultado"], "inscricoes_insuficientes");
    EXPECT_EQ(r.json["cancelada_sem_inscritos"], 1);
    ASSERT_EQ(r.json["inscritos"].size(), 2u);
    // Both players paid 5, so this check does not depend on the order of the list.
    EXPECT_EQ(r.json["inscritos"][0]["tokens_devolvidos"], 5);
    // The card knows a cancellation only by start and end on the same calendar day.
    const auto& p = r.json["premio"];
    EXPECT_EQ(p["cancelada_sem_inscritos"], 1);
    // The first ten characters of each text are its date, so the time of day is left out of the
    // comparison.
    EXPECT_EQ(p["data_inicio"].get<std::string>().substr(0, 10),
              p["data_termino"].get<std::string>().substr(0, 10));
    EXPECT_LT(p["contador_inscricoes"].get<int>(), p["numero_inscricoes"].get<int>());

    HttpAnswer start;
    // StartMission answers the session token, or an empty text when the start is refused; the full
    // answer comes back through the pointer.
    EXPECT_EQ(StartMission(a, prize, &start), "");
    EXPECT_EQ(start.json["msg"], "Esta missão foi cancelada por falta de inscrições.");
}

// Follows a paid mission through time: refused before its start, open to the signed-up player,
// closed to her after one play and closed for good after its end. Each refusal is told apart by
// its message.
TEST_P(ServerMissions, APaidMissionIsPlayedOnceByItsSignedUpPlayersWithinItsWindow) {
    int64_t prize = AddPrize({.startsIn = 600, .custo = 2, .minimo = 1});
    Player ana = NewPlayer("Ana", 10), rui = NewPlayer("Rui", 10);
    ASSERT_EQ(Post("/api/inscrever_missao.php",
                   {{"auth_token", ana.token}, {"id_premio", std::to_string(prize)}})
                  .json["ok"],
              true);
    HttpAnswer a;
    // Ana has signed up and paid, so the start time is the only thing in her way.
    EXPECT_EQ(StartMission(ana, prize, &a), "");
    EXPECT_EQ(a.json["msg"], "A missão ainda não começou.");
    Advance(601);
    // Rui has tokens to spare but no sign-up. Starting must not sign him up on the way.
    EXPECT_EQ(StartMission(rui, prize, &a), "");
    EXPECT_EQ(a.json["msg"], "Não se inscreveu nesta missão.");

    HttpAnswer state =
        Get("/api/get_estado_missao_utilizador.php?id_premio=" + std::to_string(prize), ana.token);
    EXPECT_EQ(state.json["inscrito"], true);
    EXPECT_EQ(state.json["ja_jogou"], false);
    EXPECT_EQ(state.json["eh_treino_gratis"], false);
    // 10 - 2 = 8: the cost was taken at sign-up, and the start further down is not what charges
    // it.
    EXPECT_EQ(state.json["numero_tokens"], 8);

    std::string token = StartMission(ana, prize, &a);
    ASSERT_EQ(token.size(), 64u) << a.body;
    EXPECT_EQ(a.json["id_usuario"], ana.id);
    EXPECT_EQ(a.json["reutilizada"], false);
    ASSERT_EQ(Finish(ana, prize, token, {}, "0", "1000", "179.00").json["ok"], true);
    EXPECT_EQ(StartMission(ana, prize, &a), "");
    EXPECT_EQ(a.json["msg"], "Já realizou esta missão.");
    EXPECT_EQ(
        Get("/api/get_estado_missao_utilizador.php?id_premio=" + std::to_string(prize), ana.token)
            .json["ja_jogou"],
        true);
    // Ana has already played, yet the answer changes from "already played" to "already ended". The
    // end of the prize is therefore judged before the earlier play, and swapping those checks
    // would change the message.
    Advance(4 * 86400);
    EXPECT_EQ(StartMission(ana, prize, &a), "");
    EXPECT_EQ(a.json["msg"], "A missão já terminou.");
}

TEST_P(ServerMissions, AnAbandonedPaidMissionCountsAsPlayedAndItsResultIsRefused) {
    int64_t prize = AddPrize({.startsIn = 10, .custo = 1});
    Player ana = NewPlayer("Ana", 1), rui = NewPlayer("Rui");
    // This answer is not checked here. A failed sign-up would show up below, where the start must
    // give a token.
    Post("/api/inscrever_missao.php",
         {{"auth_token", ana.token}, {"id_premio", std::to_string(prize)}});
    Advance(11);
    std::string token = StartMission(ana, prize);
    ASSERT_FALSE(token.empty());

    // Rui is properly signed in but the session is Ana's. He gets the answer for a session that
    // was not found, and her session stays open, as her own cancellation then shows.
    HttpAnswer foreign =
        Post("/api/cancelar_missao.php",
             {{"auth_token", rui.token}, {"token_sessao", token}, {"motivo", "x"}});
    EXPECT_EQ(foreign.json["ok"], false);
    EXPECT_EQ(foreign.json["msg"], "Sessão de jogo não encontrada.");

    HttpAnswer c = Post("/api/cancelar_missao.php",
                        {{"auth_token", ana.token},
                         {"token_sessao", token},
                         {"motivo", "Missão abandonada ao colocar a app em background."}});
    ASSERT_EQ(c.json["ok"], true) << c.body;
    EXPECT_EQ(c.json["missao_paga"], true);
    EXPECT_EQ(c.json["id_premio"], prize);
    // Cancelling an already cancelled session succeeds again, so a device that lost the first
    // answer can simply repeat the call. This one also goes without a reason.
    EXPECT_EQ(Post("/api/cancelar_missao.php", {{"auth_token", ana.token}, {"token_sessao", token}})
                  .json["ok"],
              true);
    HttpAnswer late = Finish(ana, prize, token, {}, "0", "0", "10.00");
    EXPECT_EQ(late.json["ok"], false);
    EXPECT_EQ(late.json["erro"], "SESSAO_CANCELADA") << "final: the device drops its copy";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM resultados WHERE id_premio = ?", prize), 0);
    HttpAnswer again;
    // Cancelling does not give the play back: the paid mission stays used up, although no result
    // was recorded.
    EXPECT_EQ(StartMission(ana, prize, &again), "");
    EXPECT_EQ(again.json["msg"], "Já realizou esta missão.");
}

TEST_P(ServerMissions, AStartWhoseAnswerWasLostCanBeRetriedOnlyDuringTheCountdown) {
    int64_t prize = AddPrize({.startsIn = 10, .custo = 1});
    Player ana = NewPlayer("Ana", 1);
    Post("/api/inscrever_missao.php",
         {{"auth_token", ana.token}, {"id_premio", std::to_string(prize)}});
    Advance(11);
    // Asks the server afresh at each call, because the answer changes as the clock moves.
    auto played = [&] {
        return Get("/api/get_estado_missao_utilizador.php?id_premio=" + std::to_string(prize),
                   ana.token)
            .json["ja_jogou"];
    };
    std::string first = StartMission(ana, prize);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(played(), false);

    // Retries within the countdown get the same session with a new token; the window counts
    // from the first start, so retrying does not stretch it.
    HttpAnswer a;
    std::string second = StartMission(ana, prize, &a);
    ASSERT_FALSE(second.empty());
    // A retry replaces the token rather than repeating it; the older one stops working, as the
    // finish calls at the end show.
    EXPECT_NE(first, second);
    EXPECT_EQ(a.json["reutilizada"], true);
    Advance(3);
    std::string third = StartMission(ana, prize, &a);
    ASSERT_FALSE(third.empty()) << a.body;
    EXPECT_EQ(a.json["reutilizada"], true);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sessoes_missao WHERE id_premio = ?", prize), 1);

    // From "GO" on, a session left open counts as played: no second play, whatever the device.
    Advance(2);
    // Five seconds have passed since the first start but only two since the last retry. A retry
    // three seconds after the first start was accepted above, so a window restarted by each retry
    // would still be open here.
    EXPECT_EQ(StartMission(ana, prize, &a), "");
    EXPECT_EQ(a.json["ok"], false);
    EXPECT_EQ(a.json["msg"],
              "Esta missão já foi iniciada e não foi concluída; uma missão paga só pode ser "
              "jogada uma vez.");
    EXPECT_EQ(played(), true);
    Advance(600);
    EXPECT_EQ(StartMission(ana, prize), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sessoes_missao WHERE id_premio = ?", prize), 1);

    // Only the latest token finishes it; the result then counts once.
    for (const std::string& old : {first, second})
        EXPECT_EQ(Finish(ana, prize, old, {}, "0", "0", "1.00").json["ok"], false);
    // The session is finished long after it could last be restarted. Refusing new starts does not
    // close the open session, so a result that comes late is still taken.
    EXPECT_EQ(Finish(ana, prize, third, {}, "0", "0", "1.00").json["ok"], true);
    EXPECT_EQ(played(), true);
}

// A start sent again with its request id is that start, whenever it comes, while its session is
// open: a paid mission is not counted played for it and a free attempt is not spent twice. An id
// of another start, or one that is not an id, is judged as a start without one.
TEST_P(ServerMissions, AStartSentAgainWithItsRequestIdGetsItsOpenSession) {
    int64_t paid = AddPrize({.startsIn = 10, .custo = 1});
    int64_t free = Get("/api/gerar_premio_gratis_diario.php").json["id_premio"];
    Player ana = NewPlayer("Ana", 1);
    Post("/api/inscrever_missao.php",
         {{"auth_token", ana.token}, {"id_premio", std::to_string(paid)}});
    Advance(11);
    auto start = [&](int64_t prize, const std::string& id) {
        return Post("/api/iniciar_missao.php", {{"auth_token", ana.token},
                                                {"id_premio", std::to_string(prize)},
                                                {"origem_inicio", "Linux"},
                                                {"id_pedido", id}});
    };
    const std::string id = "4f1c9a0be27d4c55a8e03b6d91f2c7e0";
    ASSERT_TRUE(start(paid, id).Ok());
    // The same id is sent for two prizes and each gets its own session, so an id is matched
    // together with its prize and not on its own.
    ASSERT_TRUE(start(free, id).Ok());
    // A free start has no grace: without the id each one spends an attempt.
    EXPECT_EQ(start(free, id).json["reutilizada"], true);
    Advance(600);
    // Ten minutes after the first start the countdown is long over, so only the id can bring the
    // session back.
    HttpAnswer again = start(paid, id);
    ASSERT_TRUE(again.Ok()) << again.body;
    EXPECT_EQ(again.json["reutilizada"], true);
    // The values are a well-formed id that matches no start, one that is too short, the right id
    // with SQL text added, and none at all. The third must not match by its beginning nor reach
    // the database as part of a statement.
    for (const std::string& other :
         {std::string("0123456789abcdef0123"), std::string("curto"), id + "'; --", std::string()}) {
        SCOPED_TRACE(other);
        HttpAnswer refused = start(paid, other);
        EXPECT_EQ(refused.json["ok"], false);
        EXPECT_NE(refused.json.value("msg", "").find("só pode ser jogada uma vez"),
                  std::string::npos)
            << refused.body;
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sessoes_missao WHERE id_premio = ?", paid), 1);
    // The free prize was started twice with one id and still has one session, so only one attempt
    // was spent.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sessoes_missao WHERE id_premio = ?", free), 1);
    // Once the session is finished the id opens nothing more.
    EXPECT_TRUE(Finish(ana, paid, again.json["token_sessao"], {}, "0", "0", "1.00").Ok());
    EXPECT_EQ(start(paid, id).json["msg"], "Já realizou esta missão.");
}

TEST_P(ServerMissions, TheFreeTrainingAllowsEightStartsPerPlayerPerDay) {
    HttpAnswer g = Get("/api/gerar_premio_gratis_diario.php");
    ASSERT_EQ(g.json["ok"], true);
    int64_t free = g.json["id_premio"];
    // Asking again on the same day gives the same prize. A new one at each call would also bring
    // new attempts.
    EXPECT_EQ(Get("/api/gerar_premio_gratis_diario.php").json["id_premio"], free);
    Player ana = NewPlayer("Ana"), rui = NewPlayer("Rui");

    // Here the player's token goes in as the third argument of Post and not as a form field. The
    // last check of this test leaves it out and is refused.
    auto attempts = [&](const Player& p) {
        return Post("/api/get_tentativas_gratis.php", {{"id_premio", std::to_string(free)}},
                    p.token);
    };
    HttpAnswer t = attempts(ana);
    ASSERT_EQ(t.json["ok"], true) << t.body;
    EXPECT_EQ(t.json["limite_tentativas_diarias"], 8);
    EXPECT_EQ(t.json["tentativas_restantes"], 8);
    EXPECT_EQ(t.json["data_ref"], App().Context().clock.TodayText());

    int started = 0;
    // Nine starts are sent and eight give a token. None of the sessions is finished, so an attempt
    // is spent by starting and not by recording a result.
    for (int i = 0; i < 9; ++i) started += StartMission(ana, free).empty() ? 0 : 1;
    EXPECT_EQ(started, 8);
    HttpAnswer ninth;
    // This is the tenth request in all. Refused starts are not counted, which is why the used
    // attempts still read 8 below.
    StartMission(ana, free, &ninth);
    EXPECT_EQ(ninth.json["msg"], "Tentativas esgotadas de hoje.");
    EXPECT_EQ(attempts(ana).json["tentativas_restantes"], 0);
    EXPECT_EQ(attempts(ana).json["tentativas_usadas"], 8);
    HttpAnswer state =
        Get("/api/get_estado_missao_utilizador.php?id_premio=" + std::to_string(free), ana.token);
    EXPECT_EQ(state.json["eh_treino_gratis"], true);
    EXPECT_EQ(state.json["tentativas_restantes"], 0);
    // Ana has used up her attempts, but the count is kept per player, so Rui still has all of his.
    EXPECT_EQ(attempts(rui).json["tentativas_restantes"], 8);

    // The limit holds under parallel starts too.
    int parallel = Parallel(12, [&] { return !StartMission(rui, free).empty(); });
    EXPECT_EQ(parallel, 8);

    int64_t paid = AddPrize({});
    HttpAnswer wrong =
        Post("/api/get_tentativas_gratis.php", {{"id_premio", std::to_string(paid)}}, ana.token);
    EXPECT_EQ(wrong.json["ok"], false);
    EXPECT_EQ(wrong.json["erro"], "PREMIO_PAGO");
    EXPECT_EQ(
        Post("/api/get_tentativas_gratis.php", {{"id_premio", std::to_string(free)}}).json["msg"],
        "Sessão inválida ou expirada.");
}

// The game's own finish, where the client sends its figures (under --client-scoring).
class ServerFinish : public ServerFixture {
protected:
    void Configure(ServerOptions& o) override { o.clientScoring = true; }
    void SetUp() override {
        // The base set-up has to come first, because the questions, the daily prize and the player
        // are all made through the fixture. The last argument of AddQuestion is the number of the
        // right answer, on which the scores below rest.
        ServerFixture::SetUp();
        AddQuestion(9001, "Europa", 1);
        AddQuestion(9002, "Ásia", 2);
        AddQuestion(9003, "Oceano Índico", 3);
        free_ = Get("/api/gerar_premio_gratis_diario.php").json["id_premio"];
        ana_ = NewPlayer("Ana");
    }
    int64_t free_ = 0;
    Player ana_;
};

TEST_P(ServerFinish, RightAnswersAreRecountedFromTheAnswersAgainstTheBank) {
    std::string token = StartMission(ana_, free_);
    // Right, wrong, right, a question the client did not have (-1), an unknown id, blanks.
    HttpAnswer f = Finish(ana_, free_, token,
                          {{9001, "1"}, {9002, "3"}, {9003, "3"}, {-1, "1"}, {777777, "2"}}, "5",
                          "123456", "95.25");
    ASSERT_EQ(f.json["ok"], true) << f.body;
    EXPECT_EQ(f.json["numero_respostas_certas"], 2);
    // Two right and one wrong (the slot without a question and the unknown id count neither
    // way): 180000 + 30000 × (2 − 1) − 95250.
    EXPECT_EQ(f.json["numero_pontos_total"], 114750);
    // The time is kept in hundredths of a second: 95.25 s becomes 9525.
    EXPECT_EQ(f.json["tempo_total"], 9525);
    EXPECT_EQ(f.json["tentativa_numero"], 1);
    EXPECT_NE(f.json["msg"].get<std::string>().find("contou 2"), std::string::npos);
    int64_t id = f.json["id_resultado"];
    EXPECT_EQ(Scalar("SELECT numero_respostas_certas FROM resultados WHERE id_resultado = ?", id),
              2);
    // A row is stored for each of the eight slots, including the three that were sent blank.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM respostas WHERE id_resultado = ?", id), 8);

    // Sending the same session again (a retried pending result) answers the first record.
    HttpAnswer again = Finish(ana_, free_, token, {{9001, "1"}}, "8", "400000", "10.00");
    EXPECT_EQ(again.json["ok"], true);
    EXPECT_EQ(again.json["id_resultado"], id);
    EXPECT_EQ(again.json["numero_pontos_total"], 114750);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM resultados WHERE id_usuario = ?", ana_.id), 1);
}

// The game's own finish carries the client's points and time; the server ranks its own points from
// its count of right and wrong answers and the reported time, bounded by the longest a mission
// with that many right answers can last. A time longer than the server saw only costs its
// claimant, and how fast a run really was only the fair-play protocol can tell.
TEST_P(ServerFinish, TheServerRanksItsOwnPointsWhateverTheClientClaims) {
    using Slots = std::vector<std::pair<int64_t, std::string>>;
    // Question 9003 has 3 as its right answer, so the last slot is the wrong one.
    const Slots twoRightOneWrong = {{9001, "1"}, {9002, "2"}, {9003, "1"}};
    struct Case {
        const char* name;
        Slots slots;
        std::string certas, pontos, tempo;
        int64_t rankedPoints, rankedTimeCs;
        bool mismatchLogged;
    };
    // Worked by the server's rule, with points cut off at zero: two right and one wrong at 95.25 s
    // give 180000 + 30000 - 95250 = 114750. Two right at 239.99 s give 180000 + 60000 - 239990 =
    // 10. One wrong at 170 s gives 180000 - 30000 - 170000, which is below zero and so counts as
    // 0. A case is logged when the claimed points or time differ from the ranked ones.
    const Case cases[] = {
        {"an honest claim", twoRightOneWrong, "2", "114750", "95.25", 114750, 9525, false},
        {"invented points", twoRightOneWrong, "2", "400000", "95.25", 114750, 9525, true},
        {"an invented count and points", twoRightOneWrong, "3", "240000", "95.25", 114750, 9525,
         true},
        // Past 180 + 30 × 2 s the points are gone: the time ranked is the longest possible.
        {"an impossible time", twoRightOneWrong, "2", "114750", "300.00", 0, 24000, true},
        {"an impossible time without right answers",
         {{9001, "3"}},
         "0",
         "0",
         "200.00",
         0,
         18000,
         true},
        // Longer than the few seconds the server saw between start and finish: ranked as sent.
        {"a longer time than the server saw",
         {{9001, "1"}, {9002, "2"}},
         "2",
         "10",
         "239.99",
         10,
         23999,
         false},
        {"a wrong answer that empties the stock",
         {{9001, "2"}},
         "0",
         "0",
         "170.00",
         0,
         17000,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spends one of the player's eight free starts of the day. The seven cases fit;
        // with more than eight, the start would be refused and the assertion below would fail.
        std::string token = StartMission(ana_, free_);
        ASSERT_FALSE(token.empty());
        ::testing::internal::CaptureStderr();
        HttpAnswer f = Finish(ana_, free_, token, c.slots, c.certas, c.pontos, c.tempo);
        // The capture is ended before any assertion, so that an early return cannot leave the
        // error output captured.
        std::string log = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(f.json["ok"], true) << f.body;
        EXPECT_EQ(f.json["numero_pontos_total"], c.rankedPoints);
        EXPECT_EQ(f.json["tempo_total"], c.rankedTimeCs);
        int64_t id = f.json["id_resultado"];
        EXPECT_EQ(Scalar("SELECT numero_pontos_total FROM resultados WHERE id_resultado = ?", id),
                  c.rankedPoints);
        EXPECT_EQ(Scalar("SELECT tempo_total_cs FROM resultados WHERE id_resultado = ?", id),
                  c.rankedTimeCs);
        // The expected line quotes the claim as it was sent, next to the points the server
        // counted. A change to the wording of the log has to be made here as well.
        std::string mismatch = "resultado " + std::to_string(id) + ": o cliente enviou " +
                               c.pontos + " pontos em " + c.tempo + " s; o servidor conta " +
                               std::to_string(c.rankedPoints) + " pontos";
        EXPECT_EQ(log.find(mismatch) != std::string::npos, c.mismatchLogged) << log;
    }
    // The ranking shows the player's best attempt by the server's figures: the honest one.
    HttpAnswer r = Get("/api/get_resultados.php?id_premio=" + std::to_string(free_));
    // Seven results were recorded for one player, but the ranking holds one row per player.
    ASSERT_EQ(r.json["ranking"].size(), 1u) << r.body;
    EXPECT_EQ(r.json["ranking"][0]["numero_pontos_total"], 114750);
    EXPECT_EQ(r.json["ranking"][0]["tempo_total"], 9525);
}

TEST_P(ServerFinish, ParallelRetriesOfOneSessionRecordOneResult) {
    std::string token = StartMission(ana_, free_);
    std::mutex m;
    std::set<int64_t> ids;
    int ok = Parallel(10, [&] {
        HttpAnswer a = Finish(ana_, free_, token, {{9001, "1"}}, "1", "200000", "60.00");
        std::lock_guard lock(m);
        // The shape of the answer is checked before it is read: indexing a JSON value that is not
        // an object throws, and that would end the test process from inside a thread.
        if (a.json.is_object() && a.json.contains("id_resultado"))
            ids.insert(a.json["id_resultado"].get<int64_t>());
        return a.json.is_object() && a.Ok();
    });
    // All ten retries succeed, not just the first: the nine others are answered with the record
    // already made, under the same id.
    EXPECT_EQ(ok, 10);
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM resultados WHERE id_usuario = ?", ana_.id), 1);
}

TEST_P(ServerFinish, ImpossibleOrMalformedResultsAreRefusedAndNothingIsRecorded) {
    // One session serves all the cases. A refusal must leave it open, or the valid finish at the
    // end would fail.
    std::string token = StartMission(ana_, free_);
    struct Case {
        std::string certas, pontos, tempo;
        std::pair<int64_t, std::string> slot;
        const char* msgPart;
    };
    // The limits follow from eight right answers: 180000 + 8 × 30000 = 420000 points, and 180 + 8
    // × 30 = 420 seconds. The cases go just past each limit or send text that is not a plain
    // number, such as a decimal comma. A question id of 0 is refused, unlike -1, which stands for
    // an empty slot.
    const Case cases[] = {
        {"1", "420001", "10.00", {9001, "1"}, "não pode ultrapassar 420000 pontos"},
        {"1", "-1", "10.00", {9001, "1"}, "pontos"},
        {"1", "12.5", "10.00", {9001, "1"}, "pontos"},
        {"1", "", "10.00", {9001, "1"}, "pontos"},
        {"1", "1000", "420.01", {9001, "1"}, "mais de 420 segundos"},
        {"1", "1000", "-1.00", {9001, "1"}, "tempo"},
        {"1", "1000", "95,25", {9001, "1"}, "tempo"},
        {"1", "1000", "abc", {9001, "1"}, "tempo"},
        {"9", "1000", "10.00", {9001, "1"}, "entre 0 e 8"},
        {"x", "1000", "10.00", {9001, "1"}, "entre 0 e 8"},
        {"1", "1000", "10.00", {9001, "4"}, "resposta_dada1"},
        {"1", "1000", "10.00", {0, "1"}, "id_pergunta1"},
    };
    for (const Case& c : cases) {
        HttpAnswer a = Finish(ana_, free_, token, {c.slot}, c.certas, c.pontos, c.tempo);
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.json["ok"], false) << c.pontos << " " << c.tempo;
        EXPECT_NE(a.json["msg"].get<std::string>().find(c.msgPart), std::string::npos)
            << a.json["msg"];
        EXPECT_EQ(a.json["erro"], "RESULTADO_INVALIDO") << a.body;
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM resultados WHERE id_usuario = ?", ana_.id), 0);
    // The maxima themselves are reachable.
    HttpAnswer edge = Finish(ana_, free_, token, {{9001, "1"}}, "8", "420000", "420.00");
    EXPECT_EQ(edge.json["ok"], true) << edge.body;
}

TEST_P(ServerFinish, OnlyThePlayersOpenSessionOfThatPrizeIsAccepted) {
    std::string token = StartMission(ana_, free_);
    Player rui = NewPlayer("Rui");
    int64_t other = AddPrize({});
    // The three calls are a real token used by another player, the same token for another prize,
    // and a token no session has. They share one message and code, so the answer does not tell
    // which part failed to match.
    for (HttpAnswer refused : {Finish(rui, free_, token, {}, "0", "0", "1.00"),
                               Finish(ana_, other, token, {}, "0", "0", "1.00"),
                               Finish(ana_, free_, std::string(64, '0'), {}, "0", "0", "1.00")}) {
        EXPECT_EQ(refused.json["ok"], false);
        EXPECT_EQ(refused.json["msg"], "Sessão de jogo não encontrada para este prémio.");
        EXPECT_EQ(refused.json["erro"], "SESSAO_JOGO");
    }
    // The refused calls must not have used up or closed the session, so its owner can still finish
    // it.
    EXPECT_EQ(Finish(ana_, free_, token, {}, "0", "0", "1.00").json["ok"], true);
}

TEST_P(ServerFinish, AResultArrivingAfterThePrizeEndsIsKeptOutOfTheRanking) {
    std::string early = StartMission(ana_, free_);
    // Both sessions are opened while the daily prize is running, so the late result belongs to a
    // valid session and only its arrival comes after the end.
    std::string late = StartMission(ana_, free_);
    ASSERT_EQ(Finish(ana_, free_, early, {{9001, "1"}}, "1", "100", "100.00").json["ok"], true);
    Advance(86400);
    // This result would score 180000 + 60000 - 50000 = 190000 and beat the early one, so letting
    // it into the ranking would change the figure checked below.
    HttpAnswer f = Finish(ana_, free_, late, {{9001, "1"}, {9002, "2"}}, "2", "300000", "50.00");
    ASSERT_EQ(f.json["ok"], true);
    EXPECT_NE(f.json["msg"].get<std::string>().find("não conta para o ranking"), std::string::npos);
    HttpAnswer r = Get("/api/get_resultados.php?id_premio=" + std::to_string(free_));
    ASSERT_EQ(r.json["ranking"].size(), 1u);
    // The client claimed just 100 points for the early run; the ranking shows the server's 110000.
    EXPECT_EQ(r.json["ranking"][0]["numero_pontos_total"], 180000 + 30000 - 100000);
}

// A TEST_P suite runs only through a line like this one, once for each storage backend in
// kBackends. A new fixture in this file needs its own.
INSTANTIATE_TEST_SUITE_P(Storage, ServerMissions, kBackends, BackendName);
INSTANTIATE_TEST_SUITE_P(Storage, ServerFinish, kBackends, BackendName);
INSTANTIATE_TEST_SUITE_P(Storage, ServerSignUpRace, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
