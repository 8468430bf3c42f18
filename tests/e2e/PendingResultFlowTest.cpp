// The game program against agente-server: a mission session opened for real and its result left
// pending as a failed finish leaves it, then the next run's login delivers it, the ranking shows
// it once, and a later login finds nothing left to send.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/WallClock.h"
#include "engine/util/IsoStamp.h"
#include "game/nav/ResultadosContext.h"
#include "game/play/MissionAnswerLog.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionSessionRuntime.h"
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

std::string DataFileBytes(const std::string& dir) {
    std::string all;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) all += ChildProcess::ReadFile(entry.path().string());
    return all;
}

TEST(PendingResultFlowTest, AResultLeftPendingIsDeliveredAtTheNextLoginAndRankedOnce) {
    // The plain protocol's record, with the figures the device fixed: a server that ranks them.
    testsupport::ServerProcess server({"--auto-confirm"},
                                      testsupport::ServerProcess::Scoring::Client);
    ASSERT_TRUE(server.Started()) << server.Error();
    httplib::Client http("127.0.0.1", server.Port());
    testsupport::TempDir dir;
    std::string data = dir.File("data");

    // The first run logs in.
    ProgramRun first =
        RunGame(server.BaseUrl(), data, LoginScript(kDemoEmail, kDemoPassword, "MainMenuScene"),
                dir.File("ui1.json"));
    ASSERT_EQ(first.exitCode, 0) << first.output;

    json premio = Answer(http.Get("/api/gerar_premio_gratis_diario.php"));
    int prize = premio.value("id_premio", 0);
    std::string termino = premio.value("data_termino", "");
    ASSERT_GT(prize, 0) << premio.dump();
    json bank = Answer(http.Get("/api/get_perguntas.php"));
    ASSERT_GE(bank["perguntas"].size(), 8u);

    int demo = 0;
    std::string sessao;
    {
        DataDirStores stores(data);
        auto& prefs = stores.Prefs();
        demo = prefs.GetInt("id_usuario");
        ASSERT_GT(demo, 0);
        // The mission card opens the session on the server and stores it with the current prize.
        json started =
            StartMissionOnServer(http, SessionStore(stores.Prefs()).AuthToken(), prize, "desktop");
        ASSERT_TRUE(started.value("ok", false)) << started.dump();
        sessao = started.value("token_sessao", "");
        MissionSessionRuntime sessaoGuardada;
        sessaoGuardada.Set(stores.Prefs(), started.value("id_usuario", 0),
                           started.value("id_premio", 0), sessao);
        prefs.SetInt("premio_atual_id", prize);
        prefs.SetString("premio_atual_data_termino", termino);
        // Eight answers: the first five right, the rest wrong.
        MissionAnswerLog respostas;
        for (int n = 1; n <= 8; ++n) {
            const json& q = bank["perguntas"][n - 1];
            int right = std::stoi(q.value("resposta_certa", "1"));
            respostas.SetPergunta(n, q.value("id_pergunta", -1));
            respostas.SetResposta(n, std::to_string(n <= 5 ? right : right % 3 + 1));
        }
        // The finish call failed: the result is stored as pending ...
        MissionPendingData record = MissionPersistence::Load(stores.Prefs());
        record.existeMissaoAtiva = false;
        record.existeResultadoPendente = true;
        record.tokenSessao = sessaoGuardada.TokenSessao;
        record.idUsuario = sessaoGuardada.IdUsuario;
        record.idPremio = sessaoGuardada.IdPremio;
        record.dataTerminoRaw = prefs.GetString("premio_atual_data_termino");
        record.tempoDecorrido = 95.25f;
        record.pontosAtuais = 144750;  // 180000 + 30000 × (5 − 3) − 95250, as the HUD fixed it
        record.respostasCertas = 5;
        record.ultimoTimestampUtc = engine::IsoUtcNow(engine::SystemWallClock());
        record.CopiarDoAnswerLog(respostas);
        MissionPersistence::Save(stores.Prefs(), record);
        // ... and "Voltar" leads back to the login scene.
        sessaoGuardada.Clear(stores.Prefs());
        SessionStore(stores.Prefs()).LocalLogoutKeepingRememberMe();
    }
    ASSERT_GE(sessao.size(), 16u);
    EXPECT_TRUE(RankingLinesOf(http, prize, demo).empty());
    EXPECT_EQ(DataFileBytes(data).find(sessao), std::string::npos) << "session token in the clear";

    // The next run's login delivers it and opens the ranking.
    ProgramRun second =
        RunGame(server.BaseUrl(), data, LoginScript(kDemoEmail, kDemoPassword, "ResultadosScene2"),
                dir.File("ui2.json"));
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(
        second.output.find(R"([FinalizarMissaoApi] Resposta finalizar_missao.php -> {"ok":true)"),
        std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find(sessao), std::string::npos) << "session token in the log";

    std::vector<json> lines = RankingLinesOf(http, prize, demo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value("numero_pontos_total", 0), 144750);
    EXPECT_EQ(lines[0].value("numero_respostas_certas", 0), 5);
    EXPECT_EQ(lines[0].value("tempo_total", 0), 9525);
    {
        DataDirStores stores(data);
        auto& prefs = stores.Prefs();
        EXPECT_FALSE(prefs.HasKey("mission_pending_data"));
        EXPECT_EQ(prefs.GetInt("resultado_selected_premio_id"), prize);
        EXPECT_EQ(prefs.GetInt("resultado_highlight_user_id"), demo);
        EXPECT_EQ(prefs.GetInt("resultado_is_provisorio"),
                  ResultadosContext::AindaProvisorio(engine::SystemWallClock(), termino) ? 1 : 0);
        EXPECT_FALSE(prefs.HasKey("login_success_msg"));
    }

    // Nothing is left to send: a later login goes to the main menu and the ranking is unchanged.
    ProgramRun third =
        RunGame(server.BaseUrl(), data, LoginScript(kDemoEmail, kDemoPassword, "MainMenuScene"),
                dir.File("ui3.json"));
    ASSERT_EQ(third.exitCode, 0) << third.output;
    EXPECT_EQ(third.output.find("finalizar_missao"), std::string::npos);
    EXPECT_EQ(RankingLinesOf(http, prize, demo).size(), 1u);
}

}  // namespace
