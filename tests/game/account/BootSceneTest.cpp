// The boot scene against a scripted loopback server: offline, the version check's answers (an
// exact, ordinal match only), the daily free prize (only a failed request or a missing client
// stops the boot), what the popup says failed, its retry, and its exit button closing the app.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/net/Reachability.h"
#include "engine/net/ServerFeatures.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/util/DateParse.h"
#include "game/account/BootSceneManager.h"
#include "game/account/PremioGratisDiarioApi.h"
#include "game/missions/MissionCardView.h"
#include "game/missions/PremioModelDTO.h"
#include "game/nav/ResultadosContext.h"
#include "game/net/Capacidades.h"
#include "game/net/ServerConfig.h"
#include "game/play/MissionTimeRuntime.h"
#include "game/scenes/GameScenes.h"
#include "tests/game/account/SessionTestSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedServer.h"

using namespace agente;
using sessiontest::Json;
using testsupport::GameHarness;
using testsupport::ScriptedServer;

namespace {

// Drives the boot scene frame by frame against a local scripted server and watches how it ends: in
// the login scene or with the error popup. The fixture scripts answers that let the boot succeed,
// and a test then replaces one answer, the network state or the free prize client to make a single
// step fail. The version check comes first and the free prize second, so the number of prize
// requests shows how far a boot got. Popup texts, log lines and request counts are the evidence.
constexpr const char* kVersaoPath = "/api/get_versao.php";
constexpr const char* kPremioPath = "/api/gerar_premio_gratis_diario.php";

class BootSceneTest : public ::testing::Test {
protected:
    BootSceneTest() : harness(server.BaseUrl()) {
        RegisterGameScenes(harness.World());
        server.On("GET", kVersaoPath, Json(VersionAnswer(Installed())));
        server.On("GET", kPremioPath, Json(R"({"ok":true,"msg":"Treino diário pronto."})"));
    }

    static std::string Installed() { return ServerConfig::InstalledVersion(); }
    static std::string VersionAnswer(const std::string& version) {
        // The version is pasted into the JSON without escaping, so it must not hold quotes or
        // backslashes.
        return R"({"ok":true,"msg":"","numero_versao":")" + version + "\"}";
    }

    void Boot() { harness.World().LoadSceneNow(kBootSceneName); }
    // Runs until the boot leaves for the login scene or shows its popup.
    void RunBoot() {
        // A fatal assertion leaves just this helper, not the test that called it, so after a
        // timeout the caller's own checks still run.
        ASSERT_TRUE(harness.RunUntil([&] { return LeftForLogin() || PopupShown(); }));
    }
    bool LeftForLogin() { return harness.World().CurrentSceneName() == "LoginScene"; }
    bool PopupShown() {
        // No object found counts as not shown, which keeps the wait condition usable while scenes
        // change.
        auto* popup = harness.World().Find("popupErro");
        return popup && popup->ActiveInHierarchy();
    }
    std::string PopupText() {
        // Searches inactive objects too, so the text can be read whether or not the popup is
        // visible.
        auto* text = harness.World().Find("txtMensagemErro", true);
        return text ? text->GetComponent<engine::Text>()->GetText() : "";
    }

    ScriptedServer server;
    GameHarness harness;
};

TEST_F(BootSceneTest, OfflineStopsAfterHalfASecondWithoutARequest) {
    harness.Services().reachability.SetOverride(false);
    Boot();
    auto* versao = harness.World().Find("txtVersao")->GetComponent<engine::Text>();
    harness.RunFrames(12);  // 0.4 s
    EXPECT_EQ(versao->GetText(), "Versão: " + Installed());
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(harness.World().Find("loader")->ActiveInHierarchy());
    harness.RunFrames(4);
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(harness.World().Find("loader", true)->ActiveInHierarchy());
    EXPECT_EQ(PopupText(),
              "Sem ligação à internet. Ligue o dispositivo a uma rede e tente novamente.");
    harness.RunFrames(30);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(harness.World().CurrentSceneName(), kBootSceneName);
}

TEST_F(BootSceneTest, TheVersionMustMatchExactly) {
    const std::string v = Installed();
    struct Case {
        const char* name;
        ScriptedServer::Reply reply;
        const char* popup;  // nullptr: the boot reaches the login scene
    };
    const char* kNova = "Necessita instalar a nova versão do jogo.";
    const Case cases[] = {
        {"equal", Json(VersionAnswer(v)), nullptr},
        {"success without ok", Json(R"({"success":true,"numero_versao":")" + v + "\"}"), nullptr},
        {"a trailing space", Json(VersionAnswer(v + " ")), kNova},
        {"a longer number", Json(VersionAnswer(v + "0")), kNova},
        {"an older number", Json(VersionAnswer("0.0.9")), kNova},
        {"no version member", Json(R"({"ok":true,"msg":""})"), kNova},
        {"neither flag", Json(R"({"ok":false,"success":false,"numero_versao":")" + v + "\"}"),
         kNova},
        {"an empty body", Json(""), kNova},
        {"not JSON", Json("<html>manutenção</html>"), kNova},
        {"status 500", Json(VersionAnswer(v), 500),
         "O servidor do jogo recusou o pedido. Tente mais tarde."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Once("GET", kVersaoPath, c.reply);
        size_t premioBefore = server.RequestsTo(kPremioPath).size();
        Boot();
        RunBoot();
        if (c.popup) {
            EXPECT_TRUE(PopupShown());
            EXPECT_EQ(PopupText(), c.popup);
            EXPECT_EQ(server.RequestsTo(kPremioPath).size(), premioBefore) << "the boot stopped";
        } else {
            EXPECT_TRUE(LeftForLogin());
            EXPECT_EQ(server.RequestsTo(kPremioPath).size(), premioBefore + 1);
        }
    }
    EXPECT_TRUE(harness.Logs().Contains("URL get_versao.php: " + server.Url(kVersaoPath)));
    EXPECT_TRUE(harness.Logs().Contains("Versão instalada: " + v));
}

TEST_F(BootSceneTest, TheAnnouncedAdditionsAreKnownBeforeTheLoginScene) {
    const std::string v = "\"numero_versao\":\"" + Installed() + "\"";
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> announced;
    };
    const Case cases[] = {
        {"a list",
         R"({"ok":true,"capacidades":["hora_servidor","outra"],)" + v + "}",
         {"hora_servidor", "outra"}},
        {"a plain server announces nothing", R"({"ok":true,)" + v + "}", {}},
        {"null and blank entries are skipped",
         R"({"ok":true,"capacidades":[null,"  ","outra"],)" + v + "}",
         {"outra"}},
        // A peer's odd list is no announcement, and the plain boot goes on.
        {"not a list", R"({"ok":true,"capacidades":"hora_servidor",)" + v + "}", {}},
        {"not texts", R"({"ok":true,"capacidades":[1,"outra"],)" + v + "}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What an earlier boot read is replaced, never merged.
        harness.Services().serverFeatures.Announce({"antiga"});
        server.Once("GET", kVersaoPath, Json(c.body));
        harness.Logs().Clear();
        Boot();
        RunBoot();
        // Read with the version answer, before the free prize is asked for and the login opens.
        int lida = -1, premio = -1, i = 0;
        for (const auto& line : harness.Logs().Lines()) {
            if (lida < 0 && line.text.find("Capacidades do servidor: ") != std::string::npos)
                lida = i;
            if (premio < 0 &&
                line.text.find("URL gerar_premio_gratis_diario -> ") != std::string::npos)
                premio = i;
            ++i;
        }
        EXPECT_GE(lida, 0);
        EXPECT_LT(lida, premio);
        EXPECT_TRUE(LeftForLogin());
        EXPECT_EQ(harness.Services().serverFeatures.Names(), c.announced);
        EXPECT_EQ(Capacidades::Tem(harness.World(), "outra"),
                  std::find(c.announced.begin(), c.announced.end(), "outra") != c.announced.end());
        EXPECT_FALSE(Capacidades::Tem(harness.World(), "antiga"));
    }
}

// A device whose clock is 27.5 hours behind the server's and set to another zone: once the boot
// has the server's time, every countdown, the official end watch and the "provisional" flag read
// the server's time in the server's zone, the one its prize dates are written in.
TEST_F(BootSceneTest, TheServersTimeSetsTheRunsClockWhenItIsAnnounced) {
    // The device: 2026-06-01 12:00 local, its zone UTC+1 (so 11:00 UTC). The server: 14:30 UTC
    // the next day, in a zone UTC−3 (11:30 there).
    const engine::LocalDateTime device{2026, 6, 1, 12, 0, 0};
    const std::string v = "\"numero_versao\":\"" + Installed() + "\"";
    const std::string hora = R"("hora_servidor":"2026-06-02T11:30:00.000-03:00")";
    struct Case {
        const char* name;
        std::string body;
        bool aligned;
    };
    const Case cases[] = {
        {"announced", R"({"ok":true,"capacidades":["hora_servidor"],)" + hora + "," + v + "}",
         true},
        // A plain server's answer, or a time the server did not announce, leaves the device's.
        {"not announced", R"({"ok":true,)" + hora + "," + v + "}", false},
        {"announced but unreadable",
         R"({"ok":true,"capacidades":["hora_servidor"],"hora_servidor":"amanhã",)" + v + "}",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness run(server.BaseUrl());  // a new run: its clock not yet set
        RegisterGameScenes(run.World());
        run.Clock().Set(device);
        server.Once("GET", kVersaoPath, Json(c.body));
        run.World().LoadSceneNow(kBootSceneName);
        ASSERT_TRUE(run.RunUntil([&] { return run.World().CurrentSceneName() == "LoginScene"; }));
        const engine::ServerAlignedClock& clock = run.Services().clock;
        EXPECT_EQ(clock.Aligned(), c.aligned);
        if (!c.aligned) {
            EXPECT_EQ(clock.LocalNow(), run.Clock().LocalNow());
            continue;
        }
        // The server's 11:30 came with the answer, a few of the boot's frames ago.
        const engine::LocalDateTime told{2026, 6, 2, 11, 30, 0};
        EXPECT_GE(clock.LocalNow(), told);
        EXPECT_LE(clock.LocalNow(), told.AddSeconds(device.SecondsUntil(run.Clock().LocalNow())));

        // The mission card of a prize that began at 11:00 and ends at 12:00, server time: running,
        // with its half hour left (the device would read it as a day away from starting).
        PremioModelDTO premio;
        premio.custo_tokens = 0;
        premio.data_inicio = "2026-06-02 11:00:00";
        premio.data_termino = "2026-06-02 12:00:00";
        MissionCardView::Estado estado = MissionCardView::DerivarEstado(premio, clock.LocalNow());
        EXPECT_TRUE(estado.aDecorrer);
        EXPECT_FALSE(estado.antesInicio);
        EXPECT_EQ(MissionCardView::Contagem(clock.LocalNow(),
                                            *engine::ParseLocalDateTime(premio.data_termino)),
                  "00:29:59");
        // "Provisional" while the prize runs by the server's time.
        EXPECT_TRUE(ResultadosContext::AindaProvisorio(clock, "2026-06-02 12:00:00"));
        EXPECT_FALSE(ResultadosContext::AindaProvisorio(clock, "2026-06-02 11:29:00"));
        // The official end watch fires when the server's clock reaches the end, not the device's.
        run.Prefs().SetString(std::string(MissionTimeRuntime::kChaveDataTermino),
                              "2026-06-02 11:31:00");
        MissionTimeRuntime::Of(run.Services()).Carregar(run.Prefs());
        EXPECT_FALSE(MissionTimeRuntime::Of(run.Services()).MissaoTerminouAgora(clock));
        run.RunFrames(30 * 65);  // a minute of frames, and a little more
        EXPECT_TRUE(MissionTimeRuntime::Of(run.Services()).MissaoTerminouAgora(clock));
    }
}

// A server that does not tell its time still dates its answers: the boot reads the version
// answer's Date header and corrects the device's clock by it, keeping the device's zone, unless
// the server announced its own time, or the header cannot be read.
TEST_F(BootSceneTest, TheDateHeaderSetsTheClockOfAServerThatDoesNotTellItsTime) {
    const engine::LocalDateTime device{2026, 6, 1, 12, 0, 0};  // UTC+1: 11:00 UTC
    const std::string v = "\"numero_versao\":\"" + Installed() + "\"";
    const std::string hora = R"("hora_servidor":"2026-06-02T11:30:00.000-03:00")";
    const int64_t date = engine::LocalDateTime{2026, 6, 2, 14, 30, 0}.ToMillis();
    struct Case {
        const char* name;
        std::string body;
        const char* dateHeader;
        bool byDate;     // the Date is in force
        bool announced;  // the server's own time is
    };
    const Case cases[] = {
        {"plain server", R"({"ok":true,)" + v + "}", "Tue, 02 Jun 2026 14:30:00 GMT", true, false},
        {"announced time wins",
         R"({"ok":true,"capacidades":["hora_servidor"],)" + hora + "," + v + "}",
         "Mon, 01 Jun 2026 00:00:00 GMT", false, true},
        {"unreadable header", R"({"ok":true,)" + v + "}", "amanhã", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness run(server.BaseUrl());
        RegisterGameScenes(run.World());
        run.Clock().Set(device);
        ScriptedServer::Reply reply = Json(c.body);
        reply.headers = {{"Date", c.dateHeader}};
        server.Once("GET", kVersaoPath, reply);
        run.World().LoadSceneNow(kBootSceneName);
        ASSERT_TRUE(run.RunUntil([&] { return run.World().CurrentSceneName() == "LoginScene"; }));
        const engine::ServerAlignedClock& clock = run.Services().clock;
        EXPECT_EQ(clock.AlignedApproximately(), c.byDate);
        EXPECT_EQ(clock.Aligned(), c.announced);
        if (!c.byDate) {
            if (!c.announced) {
                EXPECT_EQ(clock.LocalNow(), run.Clock().LocalNow());
            }
            continue;
        }
        // The Date's second, read at its middle, a few of the boot's frames ago; the device's
        // zone (UTC+1) kept for local time.
        const int64_t since = int64_t(device.SecondsUntil(run.Clock().LocalNow()) * 1000);
        EXPECT_GE(clock.UtcMillis(), date + 500);
        EXPECT_LE(clock.UtcMillis(), date + 1500 + since);
        EXPECT_EQ(clock.LocalNow().ToMillis() - clock.UtcMillis(), 60 * 60000);
    }
}

TEST_F(BootSceneTest, OnlyAFailedFreePrizeRequestStopsTheBoot) {
    server.Once("GET", kPremioPath, Json(R"({"ok":false,"msg":"Sem prémio hoje."})"));
    Boot();
    RunBoot();
    EXPECT_TRUE(LeftForLogin()) << "an answer below 400 lets the boot go on, whatever it says";
    EXPECT_TRUE(harness.Logs().Contains(
        R"(Resposta gerar_premio_gratis_diario.php -> {"ok":false,"msg":"Sem prémio hoje."})"));

    server.Once("GET", kPremioPath, Json(R"({"ok":true})", 500));
    Boot();
    RunBoot();
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(PopupText(),
              "Erro ao preparar a missão grátis diária. O servidor do jogo recusou o pedido. "
              "Tente mais tarde.");
    EXPECT_TRUE(
        harness.Logs().Contains("Falha ao gerar missão grátis diária: O servidor do jogo recusou "
                                "o pedido. Tente mais tarde."));
    EXPECT_TRUE(harness.Logs().Contains("HTTP/1.1 500 Internal Server Error"));
}

TEST_F(BootSceneTest, AMissingFreePrizeClientStopsTheBoot) {
    Boot();
    // The client is removed after the scene has loaded but before any frame runs, so the version
    // check still passes and the boot finds the client gone when it reaches the prize step.
    harness.World().Destroy(&PremioGratisDiarioApi::Instance(harness.World())->GetGameObject());
    RunBoot();
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(PopupText(), "Erro ao preparar a missão grátis diária.");
    EXPECT_TRUE(harness.Logs().Contains("PremioGratisDiarioApi.Instance está NULL."));
    EXPECT_TRUE(server.RequestsTo(kPremioPath).empty());
}

// A silent server and a stopped one are told apart from a device without network; the busy line
// counts the seconds meanwhile, and "Tentar novamente" runs the boot again to the login scene
// once the server answers.
TEST_F(BootSceneTest, ASilentOrStoppedServerIsSaidSoAndARetryGoesOn) {
    std::string closedUrl;
    {
        ScriptedServer gone;
        closedUrl = gone.Url(kVersaoPath);
    }
    ScriptedServer::Reply silent = Json(VersionAnswer(Installed()));
    silent.delaySeconds = 4;
    struct Case {
        const char* name;
        bool stopped;
        const char* popup;
    } cases[] = {
        {"silent", false, "O servidor do jogo não respondeu a tempo. Tente novamente."},
        {"stopped", true,
         "Não foi possível contactar o servidor do jogo. Pode estar parado; tente novamente daqui "
         "a pouco."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.stopped) server.Once("GET", kVersaoPath, silent);
        Boot();
        auto* boot = harness.World().FindObjectOfType<BootSceneManager>();
        boot->tempoLimitePedidoSegundos = 3;
        if (c.stopped) boot->urlGetVersao = closedUrl;
        auto* loader = harness.World().Find("loader")->GetComponent<engine::Text>();
        if (!c.stopped) {
            ASSERT_TRUE(harness.RunUntil([&] {
                return loader->GetText() == "A contactar o servidor do jogo... (2 s)";
            })) << loader->GetText();
        }
        RunBoot();
        ASSERT_TRUE(PopupShown());
        EXPECT_EQ(PopupText(), c.popup);

        boot->urlGetVersao = "/api/get_versao.php";
        auto* retry = harness.World().Find("btnTentarNovamente")->GetComponent<engine::Button>();
        EXPECT_TRUE(retry->Click());
        EXPECT_FALSE(PopupShown());
        EXPECT_TRUE(boot->BootEmCurso());
        EXPECT_FALSE(retry->Click()) << "hidden while the boot runs again";
        RunBoot();
        EXPECT_TRUE(LeftForLogin());
    }
    EXPECT_EQ(server.RequestsTo(kPremioPath).size(), 2u) << "one free prize request per success";
}

TEST_F(BootSceneTest, ThePopupButtonClosesTheApp) {
    harness.Services().reachability.SetOverride(false);
    Boot();
    RunBoot();
    ASSERT_TRUE(PopupShown());
    EXPECT_FALSE(harness.World().QuitRequested());
    auto* entendi = harness.World().Find("btnEntendi")->GetComponent<engine::Button>();
    EXPECT_TRUE(entendi->Click());
    EXPECT_TRUE(harness.World().QuitRequested());
}

}  // namespace
