// The question bank: region names to keys, filing by region with draws that do not repeat until
// a region is used up, global draws, the by-id stores, and the bank request and bootstrap against
// a scripted loopback server.
#include <gtest/gtest.h>

#include <set>

#include "engine/math/Random.h"
#include "game/net/ApiResultHolder.h"
#include "game/play/LocalizacaoMapper.h"
#include "game/play/PerguntasApiService.h"
#include "game/play/PerguntasCache.h"
#include "game/play/PerguntasRuntimeStore.h"
#include "game/play/SampleSceneBootstrap.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedGameTest.h"
#include "tests/support/ScriptedServer.h"

using namespace agente;
using testsupport::GameHarness;
using testsupport::ScriptedServer;

namespace {

// Builds a question whose text follows from its id, so Q(4, "Asia") reads "P4". The values are
// positional and have to match the order in which PerguntaDTO takes them.
PerguntaDTO Q(int id, std::string local) {
    return {id, std::move(local), "P" + std::to_string(id), "a", "b", "c", "1"};
}

// Known names match exactly, accents and capitals included, once trimmed. Other names only lose
// their spaces: "America do Norte" without the accent becomes "AmericadoNorte", not
// "AmericaNorte", and the lower-case ocean keeps its accent. Blank names give an empty key.
TEST(LocalizacaoMapperTest, BankNamesBecomeRegionKeys) {
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {
        {"  América do Norte  ", "AmericaNorte"},
        {"America do Norte", "AmericadoNorte"},
        {"Europa", "Europa"},
        {"África", "Africa"},
        {"Ásia", "Asia"},
        {"América do Sul", "AmericaSul"},
        {"Oceânia", "Oceania"},
        {"Antártida", "Antartida"},
        {"Oceano Atlântico", "OceanoAtlantico"},
        {"Oceano Pacífico", "OceanoPacifico"},
        {"Oceano Índico", "OceanoIndico"},
        {"Oceano Ártico", "OceanoArtico"},
        {"Oceano Antártico", "OceanoAntartico"},
        {"oceano atlântico", "oceanoatlântico"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalizacaoMapper::NormalizarLocalizacaoBD(c.name), c.key);
    }
    // Every mapped key is one of the vocabulary's.
    for (const char* name : {"África", "Oceano Antártico", "América do Sul"}) {
        std::string key = LocalizacaoMapper::NormalizarLocalizacaoBD(name);
        // A key outside kRegioes would be one that the rest of the vocabulary does not know, so
        // the mapper and that list have to change together.
        EXPECT_NE(
            std::find(LocalizacaoMapper::kRegioes.begin(), LocalizacaoMapper::kRegioes.end(), key),
            LocalizacaoMapper::kRegioes.end())
            << key;
    }
}

class PerguntasCacheTest : public ::testing::Test {
protected:
    // The fixed seed makes the draws the same in each run, so a failure can be reproduced.
    PerguntasCacheTest() : random(7) { cache.SetRandom(&random); }
    // The cache is given this object's address. Members are destroyed in reverse order, so
    // declaring it before the cache keeps it alive for as long as the cache exists.
    engine::Random random;
    PerguntasCache cache;
    PerguntasRuntimeStore store;
};

// Filing by region and indexing by id are separate calls on the same bank, and a question with a
// blank region is reachable only through the second.
TEST_F(PerguntasCacheTest, ARegionIsUsedUpBeforeAnyOfItsQuestionsRepeats) {
    std::vector<PerguntaDTO> bank = {Q(1, "Europa"), Q(2, "Europa"), Q(3, "Europa"),
                                     Q(4, " Africa "), Q(5, "")};
    cache.Carregar5PorLocalizacao(bank);
    cache.IndexarPorId(bank);
    EXPECT_EQ(cache.perguntasPorLocal.size(), 2u) << "the blank one is filed nowhere";
    EXPECT_EQ(cache.perguntasPorLocal.at("Africa").size(), 1u) << "filed trimmed";
    EXPECT_TRUE(cache.TryGetById(5).has_value()) << "still found by id";
    // Three draws empty the region of three, and the next round starts it over without a reset
    // call. A repeat within a round would leave fewer than three ids in the set. The last draw of
    // one round may still equal the first of the next.
    for (int round = 0; round < 20; ++round) {
        std::set<int> seen;
        for (int i = 0; i < 3; ++i) seen.insert(cache.SorteiaNaoRepetida("Europa")->id_pergunta);
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3})) << "round " << round;
    }
    // Region keys are compared trimmed.
    EXPECT_EQ(cache.SorteiaNaoRepetida("  Africa")->id_pergunta, 4);
}

// A region that is not filed falls back to the whole bank. Such draws leave the used sets alone,
// so they may repeat and do not shorten a region's own cycle.
TEST_F(PerguntasCacheTest, UnknownOrBlankRegionsDrawFromEveryRegionAndMarkNothing) {
    cache.Carregar5PorLocalizacao({Q(1, "Europa"), Q(2, "Asia"), Q(3, "Oceania")});
    std::set<int> seen;
    // 200 rounds of three regions make 600 draws over three questions, ample for each id to turn
    // up; the fixed seed keeps the outcome the same from run to run.
    for (int i = 0; i < 200; ++i) {
        for (const char* region : {"Aleatorio", "", "  "}) {
            auto q = cache.SorteiaNaoRepetida(region);
            ASSERT_TRUE(q.has_value());
            seen.insert(q->id_pergunta);
        }
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    for (const auto& [region, used] : cache.usadosPorLocal) EXPECT_TRUE(used.empty()) << region;

    // Loading an empty bank replaces the previous one, and a draw then returns no value, so
    // callers have to check the result before using it.
    cache.Carregar5PorLocalizacao({});
    EXPECT_FALSE(cache.SorteiaNaoRepetida("Europa").has_value());
    EXPECT_FALSE(cache.SorteiaNaoRepetida("Aleatorio").has_value());
}

// Duplicated ids are treated differently by the two structures: the region list keeps both copies,
// while the by-id lookups keep the one that came last in the bank.
TEST_F(PerguntasCacheTest, ALaterQuestionWithTheSameIdWinsByIdWhileBothStayFiled) {
    PerguntaDTO first = Q(9, "Asia"), later = Q(9, "Asia");
    later.pergunta = "later";
    std::vector<PerguntaDTO> bank = {first, later};
    cache.Carregar5PorLocalizacao(bank);
    cache.IndexarPorId(bank);
    store.SetAll(bank);
    EXPECT_EQ(cache.perguntasPorLocal.at("Asia").size(), 2u);
    EXPECT_EQ(cache.TryGetById(9)->pergunta, "later");
    EXPECT_EQ(store.TryGet(9)->pergunta, "later");
    EXPECT_FALSE(store.TryGet(10).has_value());
    store.Clear();
    EXPECT_FALSE(store.TryGet(9).has_value());
}

using Host = testsupport::RoutineHost;
using testsupport::Json;

// Runs the bank request in two ways: Get calls the service directly through a host object, and
// Boot loads a scene whose bootstrap makes the request itself.
class BankRequestTest : public testsupport::ScriptedGameTest {
protected:
    BankRequestTest() {
        testsupport::RegisterHostScene(harness.World());
        harness.World().RegisterScene("Boot", [](engine::World& w) {
            w.CreateObject("boot")->AddComponent<SampleSceneBootstrap>();
        });
        // Created only when no instance exists yet, so a second service is not added beside one
        // the harness already has.
        if (!PerguntasApiService::Instance(harness.World()))
            harness.World()
                .CreateObject("PerguntasApiService")
                ->AddComponent<PerguntasApiService>();
        // Get and the bootstrap need the service after scene loads, so it has to outlive them.
        harness.World().LoadSceneNow("Test");
    }

    // Starts the request as a routine on the scene's Host and steps the game until the callback
    // has filled the holder. If the wait runs out, the expectation fails and the unfinished holder
    // is still returned.
    ApiResultHolder<std::vector<PerguntaDTO>> Get() {
        ApiResultHolder<std::vector<PerguntaDTO>> holder;
        harness.World().FindObjectOfType<Host>()->StartRoutine(
            PerguntasApiService::Instance(harness.World())->GetPerguntas(holder.Callback()));
        EXPECT_TRUE(harness.RunUntil([&] { return holder.finished; }));
        return holder;
    }

    // A gameplay bootstrap run to the end of its bank request.
    SampleSceneBootstrap* Boot() {
        harness.World().LoadSceneNow("Boot");
        // Looked up after the load because the object belongs to the new scene; a pointer from an
        // earlier Boot must not be used again.
        auto* boot = harness.World().FindObjectOfType<SampleSceneBootstrap>();
        // Resolved covers failure as well as success, so callers check Estado afterwards.
        EXPECT_TRUE(harness.RunUntil([&] { return boot->PerguntasResolvidas(); }));
        return boot;
    }
};

// A null entry is skipped, so three entries give 2 questions. A missing list still succeeds with
// an empty one, and an HTTP 500 fails even though its body says ok is true.
TEST_F(BankRequestTest, TheBankComesWithoutParametersAndEachOutcomeReachesTheCaller) {
    struct Case {
        const char* name;
        ScriptedServer::Reply reply;
        bool ok;
        size_t count;
        std::string message;  // a prefix
    } cases[] = {
        {"two questions and a null",
         Json(R"({"ok":true,"msg":"ok","perguntas":[{"id_pergunta":1,"localizacao":"Europa",)"
              R"("pergunta":"Q","hipotese1":"a","hipotese2":"b","hipotese3":"c",)"
              R"("resposta_certa":"2"},null,{"id_pergunta":2,"localizacao":"Ásia"}]})"),
         true, 2, "ok"},
        {"no list", Json(R"({"ok":true,"msg":"vazio"})"), true, 0, "vazio"},
        {"refused", Json(R"({"ok":false,"msg":"Sem perguntas."})"), false, 0, "Sem perguntas."},
        {"empty body", Json(""), false, 0, "Resposta inválida."},
        {"garbage", Json("<html>"), false, 0, "Erro a interpretar JSON: "},
        {"http 500", Json(R"({"ok":true})", 500), false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Once("GET", "/api/get_perguntas.php", c.reply);
        // Without this, the URL line logged for an earlier case would satisfy the log check below.
        harness.Logs().Clear();
        auto result = Get();
        EXPECT_EQ(result.ok, c.ok);
        // The answer is present exactly when the request succeeded; the case without a list has
        // one, with no questions in it.
        EXPECT_EQ(result.answer.has_value(), c.ok);
        if (result.answer) {
            EXPECT_EQ(result.answer->size(), c.count);
        }
        // Finding the prefix at position 0 means that the message starts with it. The garbage case
        // leaves the parser's own detail open, and the empty prefix of the HTTP 500 case accepts
        // whatever text comes.
        EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
        auto sent = server.Requests().back();
        // The exact match also rules out a query string.
        EXPECT_EQ(sent.target, "/api/get_perguntas.php");
        EXPECT_FALSE(sent.Header("Authorization"));
        EXPECT_TRUE(harness.Logs().Contains("URL get_perguntas final -> " +
                                            server.Url("/api/get_perguntas.php")));
    }
}

// Follows the bank from the server's reply into both the region cache and the by-id store, then
// checks that failed requests leave the cache as it was.
TEST_F(BankRequestTest, TheBootstrapFilesTheBankByRegionKeyAndKeepsTheLastOneOnAFailure) {
    server.Once("GET", "/api/get_perguntas.php",
                Json(R"({"ok":true,"msg":"ok","perguntas":[)"
                     R"({"id_pergunta":1,"localizacao":" América do Norte "},)"
                     R"({"id_pergunta":2,"localizacao":"Oceano Índico"},)"
                     R"({"id_pergunta":3,"localizacao":""}]})"));
    harness.Logs().Clear();
    SampleSceneBootstrap* boot = Boot();
    EXPECT_EQ(boot->Estado(), SampleSceneBootstrap::EstadoPerguntas::Carregadas);
    EXPECT_TRUE(
        harness.Logs().Contains("[SampleSceneBootstrap] Perguntas carregadas da API real: 3"));
    // The question with a blank region is not filed, so 2 are counted here, while the by-id store
    // still keeps 3.
    EXPECT_TRUE(
        harness.Logs().Contains("[PerguntasCache] Carregadas perguntas por localização: 2"));
    EXPECT_TRUE(harness.Logs().Contains("[PerguntasRuntimeStore] Guardadas 3 perguntas por ID."));
    // The raw name " América do Norte " was turned into its key before filing; under the raw name
    // this draw would not be tied to the region.
    EXPECT_EQ(
        PerguntasCache::Of(harness.Services()).SorteiaNaoRepetida("AmericaNorte")->id_pergunta, 1);
    EXPECT_EQ(
        PerguntasCache::Of(harness.Services()).SorteiaNaoRepetida("OceanoIndico")->id_pergunta, 2);
    EXPECT_EQ(PerguntasRuntimeStore::Of(harness.Services()).TryGet(3)->localizacao, "");

    // A second mission whose request fails (or brings no questions) draws from the first's.
    for (ScriptedServer::Reply reply : {Json("", 503), Json(R"({"ok":true,"msg":"nada"})")}) {
        server.Once("GET", "/api/get_perguntas.php", reply);
        harness.Logs().Clear();
        boot = Boot();
        EXPECT_EQ(boot->Estado(), SampleSceneBootstrap::EstadoPerguntas::Falhou);
        EXPECT_TRUE(
            harness.Logs().Contains("[SampleSceneBootstrap] Falha ao carregar perguntas da API: "));
        // The region holds one question and it was already drawn above, so getting id 1 again
        // shows both that the bank was kept and that a used-up region starts over.
        EXPECT_EQ(
            PerguntasCache::Of(harness.Services()).SorteiaNaoRepetida("AmericaNorte")->id_pergunta,
            1);
    }
}

}  // namespace
