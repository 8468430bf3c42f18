// Whole results flows through the agente program against agente-server: the ranking after a
// finished mission with the player's own line marked, the result detail once the server's clock
// is past the prize's end, the demo winner's claim from the results list (once, whatever the
// device), the results list with each kind of page, and a question of an ended result reported
// from its detail, once however often.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/nav/ResultadosContext.h"
#include "game/session/SessionStore.h"
#include "tests/e2e/LoginFlowSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ServerProcess.h"

using namespace agente;
using namespace loginflow;
using nlohmann::json;
using testsupport::ChildProcess;
using testsupport::ProgramRun;

namespace {

// The first node named `name` in a --dump-ui tree.
const json* Node(const json& node, const std::string& name) {
    // Searches depth first and tests a node before its children, so an outer match wins over one
    // nested in it. The result points into the caller's tree: that tree must be a named variable
    // that outlives the pointer, never a temporary.
    if (node.is_object() && node.value("name", "") == name) return &node;
    // The default json object keeps its keys sorted, so members are searched in key order, not in
    // the order of the dump file. Scalars are skipped, since they cannot hold a named node.
    if (node.is_object())
        for (const auto& [key, value] : node.items())
            if (value.is_array() || value.is_object())
                if (const json* found = Node(value, name)) return found;
    if (node.is_array())
        for (const json& child : node)
            if (const json* found = Node(child, name)) return found;
    return nullptr;
}

// The colour of the first label at or under `node`.
std::string LabelColour(const json* node) {
    // Accepting null lets a caller pass the result of Node straight in; a missing row then shows
    // up as "(none)" in the failed comparison instead of a crash.
    if (!node) return "(none)";
    // A label without a colour gives an empty string, which differs from "(none)" and so ends the
    // search at that label. The contains test must come first, because operator[] on a const
    // object needs the key to exist.
    if (node->contains("label")) return (*node)["label"].value("color", "");
    // value() returns a copy of the children, which is fine here because only strings leave the
    // loop. Node cannot walk its tree this way, as its pointers would refer to the destroyed copy.
    for (const json& child : node->value("children", json::array()))
        if (std::string c = LabelColour(&child); c != "(none)") return c;
    return "(none)";
}

json Dump(const std::string& file) {
    // With exceptions turned off, text that is not valid JSON gives a discarded value, which is
    // neither object nor array. Node then returns null for it, and the null checks in the tests
    // report the failure.
    return json::parse(ChildProcess::ReadFile(file), nullptr, false);
}

// Gives an empty object when no prize has that name, so callers read id_premio as 0 and stop at
// their ASSERT_GT. Names are compared whole, and the first match wins.
json PrizeNamed(httplib::Client& http, const std::string& name) {
    for (const json& p : Answer(http.Get("/api/get_premios.php")).value("premios", json::array()))
        if (p.value("nome_premio", "") == name) return p;
    return json::object();
}

class ResultsFlow : public ::testing::Test {
protected:
    explicit ResultsFlow(
        testsupport::ServerProcess::Scoring scoring = testsupport::ServerProcess::Scoring::Fair)
        : server({"--auto-confirm"}, scoring) {}
    void SetUp() override { ASSERT_TRUE(server.Started()) << server.Error(); }

    // Logs the demo account in through the login scene; its session stays in `data`.
    void LogIn(const std::string& data, const std::string& then = "quit\n") {
        // The login script ends in its own quit, which is swapped for `then` so that the same run
        // carries on from the main menu. `then` therefore has to end with "quit\n" itself. If the
        // script held no such line, rfind would give npos and replace would throw.
        std::string script = LoginScript(kDemoEmail, kDemoPassword, "MainMenuScene");
        script.replace(script.rfind("quit\n"), 5, then);
        // Every call writes to the same login.json and replaces `last`, so a test that logs in
        // twice must read the first dump and output before the second call.
        last = RunGame(server.BaseUrl(), data, script, dir.File("login.json"));
        ASSERT_EQ(last.exitCode, 0) << last.output;
    }

    testsupport::ServerProcess server;
    testsupport::TempDir dir;
    ProgramRun last;
};

// Its ranking is made by a finish sent with chosen figures, which only a server that scores by
// the client's figures ranks (a fair one replays real flights, minutes of them).
class ResultsFlowOfSentFigures : public ResultsFlow {
protected:
    ResultsFlowOfSentFigures() : ResultsFlow(testsupport::ServerProcess::Scoring::Client) {}
};

TEST_F(ResultsFlowOfSentFigures, AFinishedMissionRanksThePlayerAndItsDetailOpensAfterThePrizesEnd) {
    std::string data = dir.File("data");
    LogIn(data);
    httplib::Client http("127.0.0.1", server.Port());
    json prize = PrizeNamed(http, "Consola portátil");  // running, the demo signed up
    int id = prize.value("id_premio", 0);
    ASSERT_GT(id, 0);
    json bank = Answer(http.Get("/api/get_perguntas.php"));
    ASSERT_GE(bank["perguntas"].size(), 8u);

    int demo = 0;
    {
        DataDirStores stores(data);
        auto& prefs = stores.Prefs();
        demo = prefs.GetInt("id_usuario");
        std::string token = SessionStore(stores.Prefs()).AuthToken();
        json started = StartMissionOnServer(http, token, id, "desktop");
        ASSERT_TRUE(started.value("ok", false)) << started.dump();
        // Eight answers: the first five right, the rest wrong, in 2 min 3.45 s: the server's
        // 180000 + 30000 × (5 − 3) − 123450 points, which the game sends.
        httplib::Params finish{{"auth_token", token},
                               {"id_premio", std::to_string(id)},
                               {"token_sessao", started.value("token_sessao", "")},
                               {"numero_respostas_certas", "5"},
                               {"numero_pontos_total", "116550"},
                               {"tempo_total", "123.45"}};
        for (int n = 1; n <= 8; ++n) {
            const json& q = bank["perguntas"][n - 1];
            int right = std::stoi(q.value("resposta_certa", "1"));
            finish.emplace("id_pergunta" + std::to_string(n),
                           std::to_string(q.value("id_pergunta", -1)));
            finish.emplace("resposta_dada" + std::to_string(n),
                           std::to_string(n <= 5 ? right : right % 3 + 1));
        }
        json finished = Answer(http.Post("/api/finalizar_missao.php", finish));
        ASSERT_TRUE(finished.value("ok", false)) << finished.dump();
        // The finish hands the prize's provisional ranking over.
        ResultadosContext().Definir(prefs, id, demo, true);
    }
    json ranking = Answer(http.Get("/api/get_resultados.php?id_premio=" + std::to_string(id)));
    int line = 0;
    for (size_t i = 0; i < ranking["ranking"].size(); ++i)
        if (ranking["ranking"][i].value("id_usuario", 0) == demo) line = int(i) + 1;
    ASSERT_GT(line, 0) << ranking.dump();
    std::string row = "Linha_" + std::to_string(line);

    // The ranking opens with the player's line in the player's colour; it cannot open answers
    // while the mission runs.
    std::string dump1 = dir.File("ranking.json");
    const std::string header = "Prémio: Consola portátil | Data final: ";
    ProgramRun run = RunScene(server.BaseUrl(), data, "ResultadosScene2",
                              "wait-text 20 " + header +
                                  "\n"
                                  "expect-text Resultados provisórios\n"
                                  "expect-text AgenteDemo | 5 certas | 116550 pontos | 02:03.45\n"
                                  "quit\n",
                              dump1);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    json ui = Dump(dump1);
    EXPECT_EQ(LabelColour(Node(ui, row)), "#00FF00") << ui.dump().substr(0, 300);
    const json* mine = Node(ui, row);
    ASSERT_NE(mine, nullptr);
    const json* mineButton = Node(*mine, "Botao");
    ASSERT_NE(mineButton, nullptr);
    EXPECT_FALSE((*mineButton)["button"].value("interactable", true));

    // Past the prize's end the server opens the answers: the row leads to the detail.
    server.Restart({"--auto-confirm", "--clock-offset", std::to_string(3 * 24 * 3600)});
    ASSERT_TRUE(server.Started()) << server.Error();
    EXPECT_NE(server.Output().find("WARN [ServerApp] relógio desviado 259200 s"), std::string::npos)
        << server.Output();
    std::string dump2 = dir.File("detalhe.json");
    run = RunScene(server.BaseUrl(), data, "ResultadosScene2",
                   "wait-text 20 " + header +
                       "\n"
                       "click " +
                       row +
                       "/Botao\n"
                       "wait-scene DetalheResultadoScene 10\n"
                       "wait-text 20 Pergunta 8\n"
                       "expect-text Agente: AgenteDemo | Certas: 5 | "
                       "Pontos: 116550 | Tempo: 02:03.45\n"
                       "quit\n",
                   dump2);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    json detail = Dump(dump2);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const json* block = Node(detail, "Pergunta_" + std::to_string(n));
        ASSERT_NE(block, nullptr);
        const json* texto = Node(*block, "Texto");
        ASSERT_NE(texto, nullptr);
        std::string text = texto->at("label").value("text", "");
        const json& q = bank["perguntas"][n - 1];
        std::string right =
            std::string(1, char('A' + std::stoi(q.value("resposta_certa", "1")) - 1));
        std::string given =
            n <= 5 ? right
                   : std::string(1, char('A' + (std::stoi(q.value("resposta_certa", "1")) % 3)));
        EXPECT_NE(text.find(q.value("pergunta", "?")), std::string::npos) << text;
        EXPECT_NE(text.find("Resposta dada: " + given + " | Certa: " + right), std::string::npos)
            << text;
    }
}

TEST_F(ResultsFlow, TheDemoWinnerClaimsOnceWhateverTheDeviceOrThePress) {
    httplib::Client http("127.0.0.1", server.Port());
    json prize = PrizeNamed(http, "Bicicleta de montanha");  // ended, the demo won
    int id = prize.value("id_premio", 0);
    ASSERT_GT(id, 0);
    std::string card = "Premio_" + std::to_string(id);

    std::string first = dir.File("first");
    LogIn(first,
          "click btnResultados\n"
          "wait-scene ResultadosScene 10\n"
          "wait-text 20 Selecione uma missão para ver os detalhes.\n"
          "expect-text Bicicleta de montanha\n"
          "click " +
              card +
              "/btnDetalhes\n"
              "wait-text 5 Reivindicar o prémio?\n"
              "expect-text «Bicicleta de montanha» (450,00 €)\n"
              "click btnConfirmarReivindicar\n"
              "wait-text 20 Prémio reivindicado\n"
              "wait-text 20 Reivindicado\n"
              "quit\n");
    json claimed = Dump(dir.File("login.json"));
    const json* cardNode = Node(claimed, card);
    ASSERT_NE(cardNode, nullptr);
    const json* button = Node(*cardNode, "btnDetalhes");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((*button)["button"].value("text", ""), "Reivindicado");
    EXPECT_FALSE((*button)["button"].value("interactable", true));
    EXPECT_NE(last.output.find("Resposta reivindicar_premio.php -> {\"ok\":true"),
              std::string::npos)
        << last.output;

    // Another device: the list and the ranking both show the prize as claimed.
    std::string second = dir.File("second");
    LogIn(second,
          "click btnResultados\n"
          "wait-scene ResultadosScene 10\n"
          "wait-text 20 Selecione uma missão para ver os detalhes.\n"
          "click " +
              card +
              "/btnPrincipal\n"
              "wait-scene ResultadosScene2 10\n"
              "wait-text 20 Resultados da missão\n"
              "wait-text 20 1º  AgenteDemo\n"
              "quit\n");
    json ui = Dump(dir.File("login.json"));
    const json* acao = Node(ui, "btnAcaoTopo");
    ASSERT_NE(acao, nullptr);
    EXPECT_EQ((*acao)["button"].value("text", ""), "Reivindicado");
    EXPECT_FALSE((*acao)["button"].value("interactable", true));
    EXPECT_EQ(last.output.find("reivindicar_premio"), std::string::npos) << "nothing claimed again";

    // A second claim straight at the server is refused; one claim, one pair of notices.
    DataDirStores stores(second);
    json list = Answer(http.Get("/api/get_resultados.php?id_premio=" + std::to_string(id)));
    int result = list["vencedores"][0].value("id_resultado", 0);
    json again =
        Answer(http.Post("/api/reivindicar_premio.php",
                         httplib::Params{{"auth_token", SessionStore(stores.Prefs()).AuthToken()},
                                         {"id_resultado", std::to_string(result)}}));
    EXPECT_FALSE(again.value("ok", true));
    EXPECT_NE(again.value("msg", "").find("já foi reivindicado"), std::string::npos)
        << again.dump();
    int notices = 0;
    for (auto& entry : std::filesystem::directory_iterator(server.OutboxPath()))
        if (entry.path().filename().string().find("reivindicacao") != std::string::npos) ++notices;
    EXPECT_EQ(notices, 2);
}

TEST_F(ResultsFlow, TheMainMenusResultsListTheDemoPrizesAndOpenEachKindOfPage) {
    std::string data = dir.File("data");
    httplib::Client http("127.0.0.1", server.Port());
    int cancelled = PrizeNamed(http, "Relógio inteligente").value("id_premio", 0);
    int ended = PrizeNamed(http, "Bicicleta de montanha").value("id_premio", 0);
    ASSERT_GT(cancelled, 0);
    ASSERT_GT(ended, 0);
    LogIn(data,
          "click btnResultados\n"
          "wait-scene ResultadosScene 10\n"
          "wait-text 20 Selecione uma missão para ver os detalhes.\n"
          "expect-text Não houve inscrições suficientes.\n"
          "expect-text Vencedor: AgenteDemo\n"
          "click Premio_" +
              std::to_string(cancelled) +
              "/btnPrincipal\n"
              "wait-scene ResultadosScene2 10\n"
              "wait-text 20 tokens devolvidos\n"
              "expect-text AgenteDemo\n"
              "click btnVoltar\n"
              "wait-scene ResultadosScene 10\n"
              "wait-text 20 Selecione uma missão para ver os detalhes.\n"
              "click Premio_" +
              std::to_string(ended) +
              "/btnPrincipal\n"
              "wait-scene ResultadosScene2 10\n"
              "wait-text 20 1º  AgenteDemo\n"
              "expect-text Reivindicar\n"
              // Asked first, then told what was claimed and what comes next.
              "click btnAcaoTopo\n"
              "wait-text 5 Reivindicar o prémio?\n"
              "click btnConfirmarReivindicar\n"
              "wait-text 20 Prémio reivindicado\n"
              "expect-text a equipa contacta-o\n"
              "click btnConfirmarReivindicar\n"
              "wait-text 10 Reivindicado\n"
              "click btnVoltar\n"
              "wait-scene ResultadosScene 10\n"
              "click btnVoltar\n"
              "wait-scene MainMenuScene 10\n"
              "quit\n");

    // The daily training nobody has played yet, opened as a mission card opens it.
    json free = Answer(http.Get("/api/gerar_premio_gratis_diario.php"));
    {
        DataDirStores stores(data);
        ResultadosContext().Definir(stores.Prefs(), free.value("id_premio", 0), -1, true);
    }
    ProgramRun run = RunScene(server.BaseUrl(), data, "ResultadosScene2",
                              "wait-text 20 Ainda não houve missões realizadas.\n"
                              "click btnVoltar\n"
                              "wait-scene JogarScene 10\n"
                              "quit\n",
                              dir.File("treino.json"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// The demo winner's result of an ended prize: its detail offers the report (the server announces
// it at boot), the reason is chosen from the list and sent, the question says so; the operator's
// listing has it once. Reported again on another visit, the server keeps the one report.
TEST_F(ResultsFlow, AQuestionOfAnEndedResultIsReportedFromItsDetailOnce) {
    httplib::Client http("127.0.0.1", server.Port());
    int ended = PrizeNamed(http, "Bicicleta de montanha").value("id_premio", 0);
    ASSERT_GT(ended, 0);
    const std::string toDetail =
        "click btnResultados\n"
        "wait-scene ResultadosScene 10\n"
        "wait-text 20 Selecione uma missão para ver os detalhes.\n"
        "click Premio_" +
        std::to_string(ended) +
        "/btnPrincipal\n"
        "wait-scene ResultadosScene2 10\n"
        "wait-text 20 1º  AgenteDemo\n"
        "click Linha_1/Botao\n"
        "wait-scene DetalheResultadoScene 10\n"
        "wait-text 20 Pergunta 8\n";
    auto report = [](const std::string& reason) {
        return "scroll-to Pergunta_3/btnReportar 10\n"
               "click Pergunta_3/btnReportar\n"
               "wait-text 5 Reportar a pergunta 3\n"
               "select dropdownMotivo " +
               reason +
               "\n"
               "click btnEnviarReporte\n"
               "wait-text-in Pergunta_3 20 Pergunta reportada\n";
    };
    auto listing = [&] {
        return ChildProcess::Run(
            {testsupport::ServerProcess::BinaryPath(), "admin", "reports", "--db", server.DbPath()},
            30);
    };
    ProgramRun before = listing();
    ASSERT_EQ(before.exitCode, 0) << before.output;
    EXPECT_NE(before.output.find("sem reportes de perguntas"), std::string::npos) << before.output;

    std::string data = dir.File("data");
    LogIn(data, toDetail + report("1") + "quit\n");
    EXPECT_NE(last.output.find("Resposta reportar_pergunta.php -> {\"ok\":true"), std::string::npos)
        << last.output;
    ProgramRun once = listing();
    ASSERT_EQ(once.exitCode, 0) << once.output;
    EXPECT_NE(once.output.find(" — 1 reporte\n"), std::string::npos) << once.output;
    EXPECT_NE(once.output.find("resposta_errada (a resposta dada como certa está errada)  agente "
                               "AgenteDemo"),
              std::string::npos)
        << once.output;

    // Another visit, another reason: the server had it already, and keeps the first.
    LogIn(data, toDetail + report("4") + "quit\n");
    EXPECT_NE(last.output.find("\"ja_reportada\":1"), std::string::npos) << last.output;
    ProgramRun still = listing();
    EXPECT_NE(still.output.find(" — 1 reporte\n"), std::string::npos) << still.output;
    EXPECT_EQ(still.output.find("desatualizada"), std::string::npos) << still.output;
}

}  // namespace
