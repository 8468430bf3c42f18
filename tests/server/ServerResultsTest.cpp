// Rankings, winners, claims and result details over HTTP: best first by right answers, points
// and time, one line per player, answers hidden while the mission runs, claims by winners only.
#include <atomic>
#include <thread>

#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

// Rankings of results finished by the game's own protocol (under --client-scoring).
class ServerResults : public ServerFixture {
protected:
    // With this option on, the tests can finish a mission with counts and points of their own, as
    // Play does, while the expected rankings still follow the server's figures.
    void Configure(ServerOptions& o) override { o.clientScoring = true; }
    void SetUp() override {
        ServerFixture::SetUp();
        // The right options cycle 1, 2, 3, 1, 2, 3, 1, 2 over questions 9100 to 9107. Play works
        // them out again with the same formula, so the two must change together.
        for (int i = 0; i < 8; ++i) AddQuestion(9100 + i, "Europa", 1 + i % 3);
    }
    // A finish with `right` right answers among eight bank questions, the last `blank` of them
    // left unanswered and the others wrong. The points sent are the client's claim; the server
    // ranks its own.
    HttpAnswer Play(const Player& p, int64_t prize, int right, const std::string& points,
                    const std::string& time, int blank = 0) {
        // The token from the start ties the finish to this attempt. The checks here are EXPECT
        // because ASSERT returns without a value, which does not compile in a function that
        // returns an answer.
        std::string token = StartMission(p, prize);
        EXPECT_FALSE(token.empty()) << p.nickname;
        std::vector<std::pair<int64_t, std::string>> slots;
        for (int i = 0; i < 8; ++i) {
            int correct = 1 + i % 3;
            // A wrong answer is the next option round: 1 gives 2, 2 gives 3 and 3 gives 1, so it
            // never equals the right one.
            int given = i < right ? correct : correct % 3 + 1;
            // Blanks are laid over whatever was chosen, so right + blank must stay within 8 or
            // right answers are lost. With right 6 and blank 2, slots 6 and 7 are empty and
            // nothing is wrong.
            slots.push_back({9100 + i, i >= 8 - blank ? "" : std::to_string(given)});
        }
        HttpAnswer a = Finish(p, prize, token, slots, std::to_string(right), points, time);
        EXPECT_TRUE(a.Ok()) << a.body;
        return a;
    }
    HttpAnswer Ranking(int64_t prize) {
        return Get("/api/get_resultados.php?id_premio=" + std::to_string(prize));
    }
    // A paid prize running now with the players signed up.
    int64_t RunningPrize(const std::vector<Player>& players, int64_t valorCentimos = 30000) {
        // The start lies 5 seconds ahead so that the players can sign up before it. One sign-up
        // meets the minimum, so the mission is not cancelled.
        int64_t prize = AddPrize({.startsIn = 5,
                                  .endsIn = 2 * 86400,
                                  .custo = 1,
                                  .minimo = 1,
                                  .valorCentimos = valorCentimos});
        for (const Player& p : players)
            EXPECT_TRUE(Post("/api/inscrever_missao.php",
                             {{"auth_token", p.token}, {"id_premio", std::to_string(prize)}})
                            .Ok());
        // One second past the start: the prize is running when it is returned. The shared clock
        // moves for whatever else the test has already made.
        Advance(6);
        return prize;
    }
};

// Keeps the order of the lines, so comparing the result checks the ranking's order as well as who
// is in it. Every line must carry a nickname.
std::vector<std::string> Nicknames(const nlohmann::json& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l["nickname"]);
    return out;
}

// Five attempts under one free mission are read twice, before and after its end. The same result
// id is refused first and opened later, so only the clock explains the difference.
TEST_P(ServerResults, RankingIsBestFirstWithOneLinePerPlayerAndHidesAnswersUntilTheEnd) {
    int64_t free = Get("/api/gerar_premio_gratis_diario.php").json["id_premio"];
    Player ana = NewPlayer("Ana"), rui = NewPlayer("Rui"), eva = NewPlayer("Eva"),
           ivo = NewPlayer("Ivo");
    // The server's points: 180000 + 30000 × (right − wrong) − 1000 × seconds.
    Play(ana, free, 5, "200000", "100.00");  // 170000
    Play(ana, free, 6, "150000", "120.00");  // 180000: Ana's best attempt, more right answers.
    Play(rui, free, 6, "150000", "110.00");  // 190000, the time's own: ahead of Ana.
    Play(eva, free, 6, "1", "130.00", 2);    // no wrong answers, 230000: first.
    Play(ivo, free, 6, "150000", "110.00");  // ties Rui exactly.
    // A third, worse attempt by Ana. It must not replace her best line, but its own id is what the
    // detail requests below ask for.
    int64_t anaFirst = Play(ana, free, 2, "90000", "100.00").json["id_resultado"];

    HttpAnswer r = Ranking(free);
    ASSERT_TRUE(r.Ok()) << r.body;
    EXPECT_EQ(r.json["tipo_resultado"], "ranking");
    // Rui and Ivo are level in every figure; Rui, who finished first, is listed first.
    EXPECT_EQ(Nicknames(r.json["ranking"]), (std::vector<std::string>{"Eva", "Rui", "Ivo", "Ana"}));
    // Six right answers identify Ana's second attempt; her others had five and two.
    EXPECT_EQ(r.json["ranking"][3]["numero_respostas_certas"], 6);
    // Times come back in hundredths of a second, so the "110.00" sent becomes 11000 in both
    // fields.
    EXPECT_EQ(r.json["ranking"][1]["tempo_total"], 11000);
    EXPECT_EQ(r.json["ranking"][1]["tempo_total_centisegundos"], 11000);
    // While it runs: no winners, no details.
    EXPECT_TRUE(r.json["vencedores"].empty());
    EXPECT_EQ(r.json["pode_abrir_detalhe_resultado"], 0);
    HttpAnswer hidden =
        Get("/api/get_resultado_detalhe.php?id_resultado=" + std::to_string(anaFirst));
    EXPECT_FALSE(hidden.Ok());
    // The whole refusal is searched as text, so that answer options cannot slip out under some
    // other key.
    EXPECT_EQ(hidden.json.dump().find("hipotese"), std::string::npos);

    // A day later the daily mission is over, which opens both the winners and the details.
    Advance(86400);
    r = Ranking(free);
    EXPECT_EQ(Nicknames(r.json["vencedores"]), (std::vector<std::string>{"Eva"}));
    EXPECT_EQ(r.json["pode_abrir_detalhe_resultado"], 1);
    HttpAnswer d = Get("/api/get_resultado_detalhe.php?id_resultado=" + std::to_string(anaFirst));
    ASSERT_TRUE(d.Ok()) << d.body;
    const auto& res = d.json["resultado"];
    EXPECT_EQ(res["nickname"], "Ana");
    EXPECT_EQ(res["numero_respostas_certas"], 2);
    EXPECT_EQ(res["tempo_total_centisegundos"], 10000);
    ASSERT_EQ(res["perguntas"].size(), 8u);
    // Questions are numbered from 1 in the answer, while the array and the ids 9100 onwards follow
    // the order they were sent in.
    EXPECT_EQ(res["perguntas"][0]["indice"], 1);
    EXPECT_EQ(res["perguntas"][0]["id_pergunta"], 9100);
    EXPECT_EQ(res["perguntas"][0]["resposta_certa"], "A");
    EXPECT_EQ(res["perguntas"][0]["resposta_dada"], "A");
    // Options 1, 2, 3 are shown as A, B, C. The third question is the first wrong one of this
    // attempt: option 3 was right, and Play gave 3 % 3 + 1 = 1, so C against A.
    EXPECT_EQ(res["perguntas"][2]["resposta_certa"], "C");
    EXPECT_EQ(res["perguntas"][2]["resposta_dada"], "A");
}

// Ana and Rui each earn 180000 + 30000 × (7 − 1) − 150000 = 210000. Eva is faster and claims more
// points, but earns 180000 + 30000 × (6 − 2) − 100000 = 200000 and stays out.
TEST_P(ServerResults, TiedWinnersShareThePrizeValue) {
    Player ana = NewPlayer("Ana", 1), rui = NewPlayer("Rui", 1), eva = NewPlayer("Eva", 1);
    int64_t prize = RunningPrize({ana, rui, eva}, 30000);
    Play(ana, prize, 7, "250000", "150.00");
    Play(rui, prize, 7, "250000", "150.00");
    Play(eva, prize, 6, "260000", "100.00");
    Advance(3 * 86400);
    HttpAnswer r = Ranking(prize);
    EXPECT_EQ(Nicknames(r.json["vencedores"]), (std::vector<std::string>{"Ana", "Rui"}));
    // The value is stored in cents and answered in whole units: 30000 cents are 300.00, halved
    // between two winners.
    EXPECT_DOUBLE_EQ(r.json["valor_por_vencedor"].get<double>(), 150.0);
}

// Each refusal is tried before the claim that succeeds, because a successful claim changes the
// answer given from then on.
TEST_P(ServerResults, OnlyTheWinnerOfAnEndedPaidPrizeClaimsItAndOnlyOnce) {
    Player win = NewPlayer("Vence", 1), lose = NewPlayer("Perde", 1);
    int64_t prize = RunningPrize({win, lose});
    int64_t winId = Play(win, prize, 8, "300000", "120.00").json["id_resultado"];
    int64_t loseId = Play(lose, prize, 3, "100000", "150.00").json["id_resultado"];
    auto claim = [&](const Player& p, int64_t id) {
        return Post("/api/reivindicar_premio.php",
                    {{"auth_token", p.token}, {"id_resultado", std::to_string(id)}});
    };
    EXPECT_EQ(claim(win, winId).json["msg"], "A missão ainda não terminou.");
    Advance(3 * 86400);
    EXPECT_EQ(claim(lose, loseId).json["msg"],
              "Só o vencedor da missão pode reivindicar o prémio.");
    // The result is the winning one, but the session is another player's: ownership is checked
    // apart from who won.
    EXPECT_EQ(claim(lose, winId).json["msg"], "Este resultado não lhe pertence.");
    EXPECT_EQ(
        Post("/api/reivindicar_premio.php", {{"id_resultado", std::to_string(winId)}}).json["msg"],
        "Sessão inválida ou expirada.");

    // Counted before the race, so that only the messages of the claims below are measured.
    size_t mails = OutboxFiles().size();
    std::atomic<int> ok{0};
    std::vector<std::thread> threads;
    // Eight claims of the same result at once. Exactly one may succeed, whichever thread gets
    // there first, which a check made apart from the write would not ensure.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            if (claim(win, winId).Ok()) ++ok;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok, 1);
    // Two messages for the one accepted claim; the seven refused ones write none.
    EXPECT_EQ(OutboxFiles().size(), mails + 2);
    HttpAnswer r = Ranking(prize);
    std::string stamp = r.json["vencedores"][0]["data_reivindicacao"];
    EXPECT_FALSE(stamp.empty());
    // The claim shows both among the winners and on the ranking line, with the same stamp.
    EXPECT_EQ(r.json["ranking"][0]["data_reivindicacao"], stamp);
    HttpAnswer again = claim(win, winId);
    EXPECT_FALSE(again.Ok());
    // The date as the game's screens write it, not as it is stored.
    ASSERT_EQ(stamp.size(), 19u) << stamp;
    // The stored stamp has the form YYYY-MM-DD HH:MM:SS. The pieces are taken by position and put
    // back as DD/MM/YYYY HH:MM, without the seconds.
    EXPECT_EQ(again.json["msg"].get<std::string>(),
              "Este prémio já foi reivindicado em " + stamp.substr(8, 2) + "/" +
                  stamp.substr(5, 2) + "/" + stamp.substr(0, 4) + " " + stamp.substr(11, 5) + ".");
    // The winner's mail speaks of the prize as a person writes it.
    EXPECT_NE(OutboxText().find("a sua reivindicação do prémio \""), std::string::npos)
        << OutboxText();

    int64_t free = Get("/api/gerar_premio_gratis_diario.php").json["id_premio"];
    // All eight right and no rival, so the refusal below comes from the kind of mission and not
    // from the player's place.
    int64_t trainId = Play(win, free, 8, "300000", "100.00").json["id_resultado"];
    Advance(86400);
    EXPECT_EQ(claim(win, trainId).json["msg"], "O treino diário não tem prémio para reivindicar.");
}

TEST_P(ServerResults, OnlyARunningMissionsRankingIsCalledProvisional) {
    Player ana = NewPlayer("Ana", 10);
    int64_t running = RunningPrize({ana});
    Play(ana, running, 5, "200000", "90.00");
    int64_t ending = AddPrize({.startsIn = 5, .endsIn = 600, .custo = 1, .minimo = 1});
    Post("/api/inscrever_missao.php",
         {{"auth_token", ana.token}, {"id_premio", std::to_string(ending)}});
    // Five sign-ups are needed and only Ana's arrives, so this mission is cancelled when its start
    // at 60 seconds passes.
    int64_t cancelled = AddPrize({.startsIn = 60, .endsIn = 600, .custo = 2, .minimo = 5});
    Post("/api/inscrever_missao.php",
         {{"auth_token", ana.token}, {"id_premio", std::to_string(cancelled)}});
    struct Case {
        const char* when;
        long long advance;
        int64_t prize;
        const char* msg;
    };
    // The advances add up, so the order of the cases matters: 120 seconds is past the cancelled
    // mission's start but before its end, and 720 is past the end of both short ones. That is why
    // the last case needs no advance.
    const Case cases[] = {
        {"running", 0, running, "Resultados provisórios."},
        {"cancelled before its end", 120, cancelled, "Resultados da missão."},
        {"cancelled after its end", 600, cancelled, "Resultados da missão."},
        {"ended", 0, ending, "Resultados da missão."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Advance(c.advance);
        HttpAnswer a = Ranking(c.prize);
        ASSERT_TRUE(a.Ok()) << a.body;
        EXPECT_EQ(a.json["msg"], c.msg);
    }
    EXPECT_EQ(Ranking(cancelled).json["cancelada_sem_inscritos"], 1);
}

// Ana takes part in one mission that she wins and one that falls short of its minimum; both must
// be listed, each told apart by its winners and its cancelled flag.
TEST_P(ServerResults, ThePlayersListHoldsEndedAndCancelledPrizesTheyTookPartIn) {
    Player ana = NewPlayer("Ana", 10), rui = NewPlayer("Rui", 10);
    int64_t played = RunningPrize({ana, rui});
    Play(ana, played, 8, "300000", "120.00");
    int64_t cancelled = AddPrize({.startsIn = 60, .custo = 2, .minimo = 5});
    Post("/api/inscrever_missao.php",
         {{"auth_token", ana.token}, {"id_premio", std::to_string(cancelled)}});
    int64_t running = RunningPrize({ana});
    (void)running;
    AddPrize({.startsIn = -86400, .endsIn = -3600});  // ended, without Ana
    const std::string mine = "/api/get_premios_resultados.php?id_usuario=" + std::to_string(ana.id);
    HttpAnswer empty = Get(mine, ana.token);
    EXPECT_TRUE(empty.Ok());
    // Two days and a minute take the clock past the end of the mission Ana played.
    Advance(2 * 86400 + 60);
    HttpAnswer list = Get(mine, ana.token);
    ASSERT_TRUE(list.Ok()) << list.body;
    std::vector<int64_t> ids;
    for (const auto& p : list.json["premios"]) ids.push_back(p["id_premio"]);
    // A count of exactly 1 catches a prize listed twice as well as one left out, which could
    // happen to a player who both signed up and played.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), played), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), cancelled), 1);
    for (const auto& p : list.json["premios"]) {
        if (p["id_premio"] == played) {
            ASSERT_EQ(p["vencedores"].size(), 1u);
            EXPECT_EQ(p["vencedores"][0]["id_usuario"], ana.id);
        }
        if (p["id_premio"] == cancelled) {
            EXPECT_EQ(p["cancelada_sem_inscritos"], 1);
            EXPECT_TRUE(p["vencedores"].empty());
        }
    }
    // The list is the session's player's own: without a session, or for another player's id,
    // nothing is listed; the session alone is enough.
    Player other = NewPlayer("Outro");
    struct Case {
        const char* what;
        std::string target;
        std::string bearer;
        const char* refusal;  // nullptr: listed
    };
    const Case cases[] = {
        {"no session", mine, "", "Sessão inválida ou expirada."},
        {"another player's session", mine, other.token,
         "Só pode consultar os seus próprios prémios."},
        {"a malformed id", "/api/get_premios_resultados.php?id_usuario=abc", ana.token,
         "Identificador de jogador inválido."},
        {"the session alone", "/api/get_premios_resultados.php", ana.token, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpAnswer a = Get(c.target, c.bearer);
        if (c.refusal) {
            EXPECT_FALSE(a.Ok());
            EXPECT_EQ(a.json["msg"], c.refusal);
            // A refusal may leave the list out or send it empty, but may not carry any prize.
            EXPECT_FALSE(a.json.contains("premios") && !a.json["premios"].empty());
        } else {
            ASSERT_TRUE(a.Ok()) << a.body;
            EXPECT_EQ(a.json["premios"], list.json["premios"]);
        }
    }
}

// Pages of a ranking: dense ranks across pages, the page that holds a player, the cap on
// lines, and a version that keeps pages still while the ranking changes under them.
TEST_P(ServerResults, ARankingPageCarriesDenseRanksAndKeepsItsVersion) {
    int64_t free = Get("/api/gerar_premio_gratis_diario.php").json["id_premio"];
    std::vector<Player> p;
    for (const char* n : {"Ana", "Rui", "Eva", "Ivo", "Lia"}) p.push_back(NewPlayer(n));
    // The server's points are 260000 for Ana, 190000 for Rui and Eva, 130000 for Ivo and 120000
    // for Lia, which gives the dense ranks 1, 2, 2, 3, 4.
    Play(p[0], free, 7, "200000", "100.00");
    Play(p[1], free, 6, "150000", "110.00");
    Play(p[2], free, 6, "150000", "110.00");  // ties Rui: the same rank
    Play(p[3], free, 5, "150000", "110.00");
    Play(p[4], free, 5, "140000", "120.00");  // ten seconds slower than Ivo: ten thousand less
    const std::string page = "/api/get_ranking_pagina.php?id_premio=" + std::to_string(free);
    auto ranks = [](const HttpAnswer& a) {
        std::vector<int> out;
        for (const auto& l : a.json["linhas"]) out.push_back(l["posicao"]);
        return out;
    };
    struct Case {
        const char* what;
        std::string query;
        std::string bearer;
        std::vector<int> ranks;
        // `desde` is the position of the page's first line and `minha` a rank, so they differ
        // after a tie. `minha` is 0 when the request names no player, by id or by session.
        int64_t desde, minha;
    };
    const Case cases[] = {
        {"the first page", "&desde_posicao=1&limite=2", "", {1, 2}, 1, 0},
        {"a later page", "&desde_posicao=3&limite=2", "", {2, 3}, 3, 0},
        {"the page past the end", "&desde_posicao=9&limite=2", "", {}, 9, 0},
        {"the page of a player",
         "&em_torno_de=" + std::to_string(p[4].id) + "&limite=2",
         "",
         {4},
         5,
         4},
        {"my own rank beside any page", "&limite=1", p[2].token, {1}, 1, 2},
        {"a cap of 100 lines", "&limite=5000", "", {1, 2, 2, 3, 4}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpAnswer a = Get(page + c.query, c.bearer);
        ASSERT_TRUE(a.Ok()) << a.body;
        EXPECT_EQ(ranks(a), c.ranks);
        EXPECT_EQ(a.json["total"], 5);
        EXPECT_EQ(a.json["desde_posicao"], c.desde);
        EXPECT_EQ(a.json["minha_posicao"], c.minha);
        EXPECT_EQ(a.json["tipo_resultado"], "ranking");
    }
    HttpAnswer first = Get(page + "&limite=100");
    EXPECT_EQ(first.json["limite"], 100);
    const auto& line = first.json["linhas"][1];
    EXPECT_EQ(line["nickname"], "Rui");
    EXPECT_EQ(line["id_usuario"], p[1].id);
    EXPECT_EQ(line["certas"], 6);
    // The server's own figure: 180000 + 30000 × (6 right − 2 wrong) − 1000 × 110 s.
    EXPECT_EQ(line["pontos"], 190000);
    EXPECT_EQ(line["tempo"], 11000);
    // Malformed or out-of-range values are refused, unlike a limit that is merely too large, which
    // is cut to 100.
    for (const char* bad : {"&limite=0", "&limite=x", "&desde_posicao=-1", "&em_torno_de=abc"})
        EXPECT_FALSE(Get(page + bad).Ok()) << bad;
    EXPECT_FALSE(Get("/api/get_ranking_pagina.php?id_premio=999999").Ok());

    // A new best line moves the ranking on; the version being read stays readable.
    std::string versao = first.json["versao"];
    Player novo = NewPlayer("Novo");
    // Eight right in 90 seconds earn 180000 + 240000 − 90000 = 330000, ahead of Ana, so every
    // older line moves down by one.
    Play(novo, free, 8, "300000", "90.00");
    // Asking for the earlier version must give the same lines as before, so that someone paging
    // through does not meet a line twice or miss one.
    HttpAnswer kept = Get(page + "&limite=100&versao=" + versao);
    EXPECT_EQ(kept.json["versao"], versao);
    EXPECT_EQ(kept.json["linhas"], first.json["linhas"]);
    HttpAnswer now = Get(page + "&limite=100");
    EXPECT_NE(now.json["versao"], versao);
    EXPECT_EQ(now.json["total"], 6);
    EXPECT_EQ(now.json["linhas"][0]["nickname"], "Novo");
    EXPECT_EQ(ranks(now), (std::vector<int>{1, 2, 3, 3, 4, 5}));
    // A worse attempt of a player changes nothing; a better one moves their only line.
    Play(p[4], free, 1, "1000", "200.00");
    EXPECT_EQ(Get(page + "&limite=100").json["linhas"], now.json["linhas"]);
    // Now 180000 + 240000 − 80000 = 340000, above Novo. The total stays at 6 because Lia's old
    // line is replaced.
    Play(p[4], free, 8, "300000", "80.00");
    HttpAnswer moved = Get(page + "&limite=100");
    EXPECT_EQ(moved.json["total"], 6);
    EXPECT_EQ(moved.json["linhas"][0]["nickname"], "Lia");
}

// The whole ranking is kept between requests: every change that shows in it (a new line, a
// claim, a nickname) is in the next answer.
TEST_P(ServerResults, TheWholeRankingFollowsEveryChangeThatShowsInIt) {
    Player win = NewPlayer("Vence", 1), lose = NewPlayer("Perde", 1);
    int64_t prize = RunningPrize({win, lose});
    // Read while still empty on purpose: an answer kept from here would hide the first result
    // below.
    EXPECT_EQ(Ranking(prize).json["tipo_resultado"], "sem_resultados");
    int64_t winId = Play(win, prize, 8, "300000", "120.00").json["id_resultado"];
    EXPECT_EQ(Nicknames(Ranking(prize).json["ranking"]), (std::vector<std::string>{"Vence"}));
    Play(lose, prize, 3, "100000", "150.00");
    EXPECT_EQ(Nicknames(Ranking(prize).json["ranking"]),
              (std::vector<std::string>{"Vence", "Perde"}));
    Advance(3 * 86400);
    HttpAnswer before = Ranking(prize);
    EXPECT_EQ(before.json["ranking"][0]["data_reivindicacao"], "");
    ASSERT_TRUE(Post("/api/reivindicar_premio.php",
                     {{"auth_token", win.token}, {"id_resultado", std::to_string(winId)}})
                    .Ok());
    HttpAnswer after = Ranking(prize);
    EXPECT_NE(after.json["ranking"][0]["data_reivindicacao"], "");
    // The nickname is changed straight in the database, with no route involved, and the ranking
    // must still follow. The returned id shows that the row was found.
    EXPECT_EQ(Scalar("UPDATE utilizadores SET nickname = 'Renomeado' WHERE id = ?1 RETURNING id",
                     lose.id),
              lose.id);
    EXPECT_EQ(Nicknames(Ranking(prize).json["ranking"]),
              (std::vector<std::string>{"Vence", "Renomeado"}));
    EXPECT_EQ(Ranking(prize).json["inscritos"], nlohmann::json::array());
}

// Runs each test of the suite once per storage backend, with the backend in the test's name.
INSTANTIATE_TEST_SUITE_P(Storage, ServerResults, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
