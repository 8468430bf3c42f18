// The demo seed: the question bank (eight or more real questions per region, right answers
// spread over A, B and C), prizes in every state, the demo account, pictures, and re-seeding.
#include <map>
#include <set>

#include "server/core/DateTime.h"
#include "server/domain/QuestionBank.h"
#include "server/seed/DemoSeed.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

// Runs against a server started with the demo seed and reads the result back mostly through the
// HTTP routes a client would use. ByType sorts the catalogue's prizes by state, and the tests use
// those ids to follow the demo account through a running, an ended and a cancelled prize. The last
// test applies the seed again to the same database, at once and after moving the clock, and
// compares ids and row counts.
class ServerSeed : public ServerFixture {
protected:
    // The game's own protocol: the bank with its key, and finishes with the client's figures.
    void Configure(ServerOptions& o) override {
        o.seed = "demo";
        o.autoConfirm = true;
        o.clientScoring = true;
    }
    Player DemoLogin() {
        HttpAnswer a = Post("/api/login.php", {{"email", DemoSeed::kDefaultEmail},
                                               {"password", DemoSeed::kDefaultPassword}});
        EXPECT_TRUE(a.Ok()) << a.body;
        // A field absent from the answer becomes 0 or an empty string instead of throwing, so a
        // refused login shows up as the failed expectation above and an empty token.
        return {a.json.value("id_usuario", int64_t{0}), a.json.value("nickname", std::string()),
                DemoSeed::kDefaultEmail, a.json.value("auth_token", std::string())};
    }
    // Prize ids of the catalogue by their list type.
    std::map<std::string, std::vector<int64_t>> ByType() {
        std::map<std::string, std::vector<int64_t>> out;
        // Kept in a named variable because the loop holds a reference into its JSON; iterating
        // straight over the call's temporary would leave that reference dangling.
        HttpAnswer catalogue = Get("/api/get_premios.php");
        for (const auto& p : catalogue.json["premios"])
            out[p["tipo_lista"].get<std::string>()].push_back(p["id_premio"].get<int64_t>());
        return out;
    }
};

TEST_P(ServerSeed, TheQuestionBankHasEightQuestionsPerRegionWithAnswersOverABC) {
    HttpAnswer q = Get("/api/get_perguntas.php");
    ASSERT_TRUE(q.Ok());
    // Region, then the right answer's number as text ("1" to "3"), then how many questions have
    // it.
    std::map<std::string, std::map<std::string, int>> byRegion;
    std::map<std::string, int> overall;
    std::set<std::string> texts;
    for (const auto& item : q.json["perguntas"]) {
        std::string region = item["localizacao"].get<std::string>();
        std::string right = item["resposta_certa"].get<std::string>();
        ++byRegion[region][right];
        ++overall[right];
        texts.insert(item["pergunta"]);
        for (const char* h : {"hipotese1", "hipotese2", "hipotese3"})
            EXPECT_FALSE(item[h].get<std::string>().empty());
        EXPECT_NE(item["hipotese1"], item["hipotese2"]);
        EXPECT_NE(item["hipotese2"], item["hipotese3"]);
    }
    // A set drops duplicates, so equal sizes mean no question text occurs twice in the whole bank.
    EXPECT_EQ(texts.size(), q.json["perguntas"].size());
    // Checked before the loop below, whose operator[] would add an empty entry for a missing
    // region. Such a region then fails there with a count of 0.
    ASSERT_EQ(byRegion.size(), 12u);
    for (const std::string& region : QuestionBank::Regions()) {
        auto& counts = byRegion[region];
        EXPECT_GE(counts["1"] + counts["2"] + counts["3"], 8) << region;
        // Eight questions split 6/1/1 would pass the total above but fail here; 4/2/2 passes both.
        for (const char* letter : {"1", "2", "3"}) EXPECT_GE(counts[letter], 2) << region << letter;
    }
    int total = overall["1"] + overall["2"] + overall["3"];
    // Each answer must hold at least a quarter of the bank: of 96 questions, 24 is enough (24 * 4
    // = 96) and 23 is not.
    for (const char* letter : {"1", "2", "3"}) EXPECT_GE(overall[letter] * 4, total) << letter;
}

TEST_P(ServerSeed, PrizesCoverEveryStateAndTheDemoAccountCanPlayAndClaim) {
    Player demo = DemoLogin();
    const std::string& token = demo.token;
    EXPECT_EQ(demo.nickname, "AgenteDemo");
    auto types = ByType();
    // An assertion, not an expectation, because the steps below take element [0] of these lists.
    for (const char* t : {"treino", "inscricoes", "a_decorrer", "terminada", "cancelada"})
        ASSERT_EQ(types[t].size(), 1u) << t;
    HttpAnswer catalogue = Get("/api/get_premios.php");
    for (const auto& p : catalogue.json["premios"]) {
        std::string day1 = p["data_inicio"].get<std::string>().substr(0, 10);
        std::string day2 = p["data_termino"].get<std::string>().substr(0, 10);
        // A paid prize looks cancelled on the card only when it really is.
        if (p["custo_tokens"] > 0) {
            // Holds in both directions: a paid prize starting and ending on one day must be
            // flagged cancelled, and a flagged one must have equal days. Free prizes are left out.
            EXPECT_EQ(day1 == day2, p["cancelada_sem_inscritos"] == 1);
        }
        for (int i = 1; i <= 6; ++i) {
            std::string path = p["imagem" + std::to_string(i)];
            if (path.empty()) continue;
            HttpAnswer img = Get(path);
            EXPECT_EQ(img.status, 200) << path;
            EXPECT_EQ(img.contentType, "image/png") << path;
            // A PNG file opens with a non-text byte followed by the letters "PNG", hence the
            // offset of 1.
            EXPECT_EQ(img.body.substr(1, 3), "PNG");
        }
    }

    int64_t running = types["a_decorrer"][0];
    HttpAnswer state =
        Get("/api/get_estado_missao_utilizador.php?id_premio=" + std::to_string(running), token);
    EXPECT_EQ(state.json["inscrito"], true);
    // The demo account must be enrolled but not yet have played, or it could not start the mission
    // below.
    EXPECT_EQ(state.json["ja_jogou"], false);
    HttpAnswer provisional = Get("/api/get_resultados.php?id_premio=" + std::to_string(running));
    EXPECT_GE(provisional.json["ranking"].size(), 3u);
    // A prize still running has a ranking but no winners yet.
    EXPECT_TRUE(provisional.json["vencedores"].empty());
    EXPECT_EQ(StartMission(demo, running).size(), 64u);

    int64_t ended = types["terminada"][0];
    HttpAnswer final = Get("/api/get_resultados.php?id_premio=" + std::to_string(ended));
    // The claim further down uses this single winner's result id with the demo account's token, so
    // the winner has to be that account.
    ASSERT_EQ(final.json["vencedores"].size(), 1u);
    EXPECT_EQ(final.json["vencedores"][0]["nickname"], "AgenteDemo");
    // Every seeded result agrees with its answers.
    for (const auto& line : final.json["ranking"]) {
        HttpAnswer d = Get("/api/get_resultado_detalhe.php?id_resultado=" +
                           std::to_string(line["id_resultado"].get<int64_t>()));
        int right = 0;
        // Each comparison adds 1 when the given answer is the right one and 0 otherwise.
        for (const auto& q : d.json["resultado"]["perguntas"])
            right += q["resposta_dada"] == q["resposta_certa"];
        EXPECT_EQ(right, line["numero_respostas_certas"]);
    }
    HttpAnswer claim =
        Post("/api/reivindicar_premio.php",
             {{"auth_token", token},
              {"id_resultado",
               std::to_string(final.json["vencedores"][0]["id_resultado"].get<int64_t>())}});
    EXPECT_TRUE(claim.Ok()) << claim.body;

    int64_t cancelled = types["cancelada"][0];
    HttpAnswer refunds = Get("/api/get_resultados.php?id_premio=" + std::to_string(cancelled));
    EXPECT_EQ(refunds.json["tipo_resultado"], "inscricoes_insuficientes");
    // Stays false when the demo account is not among the enrolled at all, so a missing line fails
    // just like a wrong refund.
    bool demoRefunded = false;
    for (const auto& s : refunds.json["inscritos"])
        if (s["nickname"] == "AgenteDemo") demoRefunded = s["tokens_devolvidos"] == 6;
    EXPECT_TRUE(demoRefunded);
    HttpAnswer mine =
        Get("/api/get_premios_resultados.php?id_usuario=" + std::to_string(demo.id), token);
    std::set<int64_t> ids;
    for (const auto& p : mine.json["premios"]) ids.insert(p["id_premio"].get<int64_t>());
    EXPECT_TRUE(ids.count(ended) && ids.count(cancelled));
}

TEST_P(ServerSeed, SeedingAgainKeepsItsDataAndReplacesOnlyPrizesThatTimeMovedOn) {
    auto count = [&](const char* table) {
        // Scalar is given a value to bind, so the query needs a placeholder; with 1 bound the
        // condition is true for every row.
        return Scalar(std::string("SELECT COUNT(*) FROM ") + table + " WHERE ? > 0", 1);
    };
    int64_t questions = count("perguntas"), users = count("utilizadores"),
            prizes = count("premios");
    auto before = ByType();
    {
        // The inner block ends the lease before the counts and requests that follow.
        auto db = App().Context().pool.Acquire();
        ASSERT_TRUE(
            DemoSeed::Apply(*db, App().Context().hasher, App().Context().clock.NowText(), {}));
    }
    EXPECT_EQ(count("perguntas"), questions);
    EXPECT_EQ(count("utilizadores"), users);
    EXPECT_EQ(count("premios"), prizes);
    // Compares the ids as well as the numbers: deleting prizes and inserting equal ones would keep
    // the count but fail here.
    EXPECT_EQ(ByType(), before);

    // Three days on: the open and the running prizes have moved on and are replaced.
    Advance(3 * 86400);
    {
        auto db = App().Context().pool.Acquire();
        // Takes the time from the server's own clock, so the seed sees the three days just added.
        ASSERT_TRUE(
            DemoSeed::Apply(*db, App().Context().hasher, App().Context().clock.NowText(), {}));
    }
    auto after = ByType();
    for (const char* t : {"treino", "inscricoes", "a_decorrer"}) {
        // Without this, a list that had merely become empty would pass as different from before.
        ASSERT_FALSE(after[t].empty()) << t;
        EXPECT_NE(after[t], before[t]) << t;
    }
    // For these two states it is enough that some prize remains; their ids may differ from before.
    EXPECT_FALSE(after["cancelada"].empty());
    EXPECT_FALSE(after["terminada"].empty());
    EXPECT_EQ(count("perguntas"), questions);
    EXPECT_EQ(count("utilizadores"), users);
    EXPECT_FALSE(DemoLogin().token.empty());
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerSeed, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
