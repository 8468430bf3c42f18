// A fair mission in the real gameplay scene, headless, against agente-server over loopback (a
// proxy in front of it loses answers on demand), in real time: the server's clock decides when
// each question may be had. GO counted down on the server's clock with the connection warning,
// the UFOs where the server drew them, a question asked too early waited for while the clock
// runs, lost answers asked and sent again, right and wrong from the server's answer; and the
// delivery of a fair pending record, offline then online, which sends the unacknowledged answer
// and asks for the server's result without a figure.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "engine/net/Reachability.h"
#include "engine/scene/MeshShapes.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Toggle.h"
#include "game/net/Capacidades.h"
#include "game/play/HudTimerAndPoints.h"
#include "game/play/JogoJustoApi.h"
#include "game/play/JogoJustoEstado.h"
#include "game/play/MissionDelivery.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionRun.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"
#include "game/play/PerguntasApiService.h"
#include "game/scenes/SceneBuilders.h"
#include "game/session/SessionStore.h"
#include "game/world/FlightData.h"
#include "game/world/NaveSphereController.h"
#include "tests/support/GameHarness.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/ScriptedGameTest.h"
#include "tests/support/ServerBankKeys.h"
#include "tests/support/ServerProcess.h"

using namespace agente;
using nlohmann::json;
using testsupport::GameHarness;

namespace {

using Clock = std::chrono::steady_clock;

// The least time from the start (or a UFO) to the UFO at `to`, as the server allows it: the
// great circle at flight height, less both trigger radii, at top speed, less its allowance.
double FlightSeconds(engine::LatLon from, engine::LatLon to) {
    engine::Vector3 a = engine::MeshShapes::DirectionOf(from),
                    b = engine::MeshShapes::DirectionOf(to);
    double angle = std::acos(std::clamp(double(engine::Dot(a, b)), -1.0, 1.0));
    double path = (voo::raioPlaneta + voo::altura) * angle - 2.0 * voo::distanciaTrigger;
    return std::max(0.0, path / voo::velocidade - 1.0);
}

class FairPlayTest : public ::testing::Test {
protected:
    FairPlayTest() : proxy(server.Port()), harness(proxy.BaseUrl()) {}

    void SetUp() override {
        ASSERT_TRUE(server.Started()) << server.Error();
        std::string why;
        // A bank whose every key is A: a person who knows the answers, for the test to choose.
        ASSERT_TRUE(testsupport::SetEveryRightAnswer(server.DbPath(), 1, why)) << why;
        httplib::Client http("127.0.0.1", server.Port());
        auto login =
            http.Post("/api/login.php", httplib::Params{{"email", testsupport::kDemoEmail},
                                                        {"password", testsupport::kDemoPassword}});
        ASSERT_TRUE(login);
        json player = json::parse(login->body);
        ASSERT_TRUE(player.value("ok", false)) << login->body;
        auth = player.value("auth_token", "");
        user = player.value("id_usuario", 0);
        json premio = json::parse(http.Get("/api/gerar_premio_gratis_diario.php")->body);
        prize = premio.value("id_premio", 0);
        ASSERT_GT(prize, 0);
        json started = Post("/api/iniciar_missao.php",
                            {{"id_premio", std::to_string(prize)}, {"origem_inicio", "Linux"}});
        ASSERT_TRUE(started.value("ok", false)) << started.dump();
        sessao = started.value("token_sessao", "");
        // What the boot read: the server's additions and its clock.
        auto versao = http.Get("/api/get_versao.php");
        ASSERT_TRUE(versao);
        Capacidades::LerDaVersao(harness.World(), versao->body);
        ASSERT_TRUE(Capacidades::Tem(harness.World(), Capacidades::kJogoJusto)) << versao->body;

        auto& prefs = harness.Prefs();
        SessionStore(prefs).SetAuthToken(auth);
        prefs.SetInt(SessionStore::kIdUsuario, user);
        prefs.SetInt("premio_atual_id", prize);
        prefs.SetString("premio_atual_nome", premio.value("nome_premio", ""));
        prefs.SetString("premio_atual_data_termino", premio.value("data_termino", ""));
        MissionSessionRuntime::Of(harness.Services()).Set(prefs, user, prize, sessao);
        auto& w = harness.World();
        w.RegisterScene("SampleScene", BuildSampleScene);
        for (const char* stub : {"ResultadosScene2", "LoginScene", "JogarScene", "MainMenuScene"})
            w.RegisterScene(stub, [](engine::World&) {});
        testsupport::RegisterHostScene(w);
    }

    json Post(const std::string& path, httplib::Params fields) {
        fields.emplace("auth_token", auth);
        httplib::Client http("127.0.0.1", server.Port());
        auto r = http.Post(path, fields);
        json answer = r ? json::parse(r->body, nullptr, false) : json();
        return answer.is_object() ? answer : json::object();
    }

    // Frames in real time (each the wall time since the last) until `done` or `seconds` pass:
    // the server's clock, not the frames, says when a question may be had.
    bool RunRealTime(const std::function<bool()>& done, double seconds) {
        auto start = Clock::now(), last = start;
        while (!done()) {
            auto now = Clock::now();
            if (now - start > std::chrono::duration<double>(seconds)) return false;
            harness.Step(std::chrono::duration<double>(now - last).count());
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    void Open() {
        ASSERT_TRUE(harness.World().LoadSceneNow("SampleScene"));
        popup = harness.World().FindObjectOfType<PerguntaPopupController>();
        hud = harness.World().FindObjectOfType<HudTimerAndPoints>();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(hud, nullptr);
        harness.Step();  // the first frame resets the mission's flags
    }
    JogoJustoEstado& Fair() { return JogoJustoEstado::Of(harness.Services()); }
    engine::LatLon UfoOfServer() {
        return {float(Fair().ufo->latitude), float(Fair().ufo->longitude)};
    }
    // Where the scene's UFO stands, as a direction from the planet's centre.
    engine::Vector3 UfoShown() {
        return harness.World().Find("UFO")->GetTransform().Position().Normalized();
    }
    // The ship put over the UFO: the trigger opens the popup.
    void Reach() {
        auto* nave = harness.World().Find("Nave_Homem");
        auto* controller = nave->GetComponent<NaveSphereController>();
        nave->GetTransform().SetPosition(UfoShown() *
                                         (controller->GetRaioPlaneta() + controller->altura));
        controller->ForcarForaDoPlaneta();
        ASSERT_TRUE(
            RunRealTime([&] { return MissionState::Of(harness.Services()).PerguntaAberta; }, 5));
    }
    bool Shown(const char* name) {
        engine::GameObject* o = harness.World().Find(name, true);
        return o && o->ActiveInHierarchy();
    }
    int64_t ServerNow() { return harness.Services().clock.UtcMillis() + Fair().desvioMs; }

    testsupport::ServerProcess server;
    testsupport::LoopbackProxy proxy;
    GameHarness harness;
    std::string auth, sessao;
    int user = 0, prize = 0;
    PerguntaPopupController* popup = nullptr;
    HudTimerAndPoints* hud = nullptr;
};

TEST_F(FairPlayTest, GoQuestionAndAnswerAreTheServersAndTheDeviceOnlyShowsThem) {
    Open();
    // No bank is asked for: its keys would be on the device.
    EXPECT_TRUE(Fair().ativa);
    ASSERT_TRUE(RunRealTime([&] { return Fair().goMs.has_value(); }, 5));
    auto* countdown = harness.World().Find("Countdown")->GetComponent<engine::Text>();
    auto* aviso = harness.World().Find("txtAvisoLigacao", true)->GetComponent<engine::Text>();
    ASSERT_TRUE(
        RunRealTime([&] { return countdown->GetText() == "5" || countdown->GetText() == "4"; }, 3));
    EXPECT_TRUE(Shown("txtAvisoLigacao"));
    EXPECT_NE(aviso->GetText().find("ligação à internet"), std::string::npos) << aviso->GetText();
    EXPECT_FALSE(MissionState::Of(harness.Services()).MissaoAtiva);

    // GO falls on the server's instant, and the points clock counts from it.
    ASSERT_TRUE(RunRealTime([&] { return MissionState::Of(harness.Services()).MissaoAtiva; }, 8));
    const auto goSeen = Clock::now();
    const int64_t go = *Fair().goMs;
    EXPECT_GE(ServerNow(), go);
    EXPECT_LT(ServerNow() - go, 300) << "GO shown late";
    harness.Step(0.01);
    EXPECT_NEAR(hud->tempoDecorrido, (ServerNow() - go) / 1000.0, 0.1);
    RunRealTime([] { return false; }, 1.2);
    EXPECT_FALSE(Shown("txtAvisoLigacao")) << "the warning goes with the countdown";
    // The UFO stands where the server drew it.
    ASSERT_EQ(Fair().ufo->indice, 1);
    engine::Vector3 drawn = engine::MeshShapes::DirectionOf(UfoOfServer());
    EXPECT_LT((UfoShown() - drawn).Magnitude(), 1e-3f);
    const engine::LatLon first = UfoOfServer();

    // Reached at once: far too soon for the ship. The popup waits for the question, the clock
    // runs, and a lost answer to one of the asks is asked again.
    proxy.HoldAnswers("jogo_justo_pergunta", 1, -1);
    Reach();
    EXPECT_EQ(popup->txtPergunta->GetText(), PerguntaPopupController::kTextoAReceber);
    EXPECT_TRUE(popup->AReceberPergunta());
    EXPECT_FALSE(Shown("toggleA"));
    EXPECT_FALSE(popup->btnValidar->interactable);
    double before = hud->tempoDecorrido;
    ASSERT_TRUE(RunRealTime([&] { return !popup->AReceberPergunta(); }, 30));
    // By this process's clock (the harness's wall clock moves by frames).
    const double servedAfter = std::chrono::duration<double>(Clock::now() - goSeen).count();
    EXPECT_EQ(proxy.Held(), 1);
    EXPECT_GE(servedAfter, FlightSeconds({voo::inicioLatitude, voo::inicioLongitude}, first) - 0.1);
    EXPECT_GT(hud->tempoDecorrido, before + 5) << "the clock ran while the question was awaited";
    ASSERT_TRUE(popup->perguntaAtual.has_value());
    EXPECT_EQ(popup->perguntaAtual->resposta_certa, "") << "no key on the device";
    EXPECT_EQ(popup->respostaCerta, "");
    EXPECT_TRUE(Shown("toggleA"));
    EXPECT_NE(popup->txtA->GetText().find("A - "), std::string::npos);

    // A wrong answer (B: the key is A); the first answer to it comes too late for the device,
    // which sends it again: counted once.
    proxy.HoldAnswers("jogo_justo_resposta", 1, JogoJustoApi::kTempoLimiteSegundos + 1);
    ASSERT_TRUE(popup->toggleB->Click());
    ASSERT_TRUE(popup->btnValidar->Click());
    const auto answered = Clock::now();
    harness.Step(0.01);
    EXPECT_TRUE(popup->AEnviarResposta());
    EXPECT_EQ(popup->btnValidarText->GetText(), PerguntaPopupController::kCaptionAEnviar);
    MissionPendingData record = MissionPersistence::Load(harness.Prefs());
    ASSERT_TRUE(record.jogoJusto);
    ASSERT_EQ(record.respostasPorConfirmar.size(), 1u) << "kept while it travels";
    EXPECT_EQ(record.respostasPorConfirmar[0].indice, 1);
    EXPECT_EQ(record.respostasPorConfirmar[0].resposta, "2");
    ASSERT_TRUE(RunRealTime([&] { return !popup->AEnviarResposta(); }, 25));
    EXPECT_EQ(proxy.Held(), 2);
    EXPECT_TRUE(harness.Logs().Contains("[MissionFairPlay] Resposta 1 sem resposta do servidor"));
    std::string feedback = popup->txtFeedback->GetText();
    EXPECT_NE(feedback.find("Resposta errada"), std::string::npos) << feedback;
    EXPECT_NE(feedback.find("A resposta certa era A — "), std::string::npos) << feedback;
    EXPECT_TRUE(MissionPersistence::Load(harness.Prefs()).respostasPorConfirmar.empty());
    EXPECT_EQ(MissionRun::Of(harness.Services()).PerguntaAtual, 2);
    EXPECT_FALSE(MissionState::Of(harness.Services()).PerguntaAberta);

    // The server's count and the HUD's agree, and the next UFO stands where it was drawn.
    json again = Post("/api/jogo_justo_resposta.php",
                      {{"token_sessao", sessao}, {"indice", "1"}, {"resposta", "2"}});
    ASSERT_TRUE(again.value("ok", false)) << again.dump();
    EXPECT_FALSE(again.value("certa", true));
    EXPECT_EQ(again.value("numero_respostas_certas", -1), 0);
    // The stock at the answer's first arrival, drained since at 1,000 a second.
    harness.Step(0.01);
    const double since = std::chrono::duration<double>(Clock::now() - answered).count();
    const int64_t atArrival = again.value("pontos", int64_t(0));
    EXPECT_NEAR(double(hud->GetPontosFinais()), double(atArrival) - 1000 * since, 500.0);
    ASSERT_EQ(Fair().ufo->indice, 2);
    EXPECT_LT((UfoShown() - engine::MeshShapes::DirectionOf(UfoOfServer())).Magnitude(), 1e-3f);
    EXPECT_EQ(proxy.Sent().find("get_perguntas"), std::string::npos) << "the bank was never asked";
}

// A bank with nothing in play: GO is refused, the mission does not start and the player is told
// why; asked again once the bank is back, GO comes and the countdown runs to it.
TEST_F(FairPlayTest, AnEmptyBankHoldsTheMissionUntilGoIsAskedAgain) {
    std::string why;
    ASSERT_TRUE(testsupport::SetBankInPlay(server.DbPath(), false, why)) << why;
    Open();
    ASSERT_TRUE(RunRealTime([&] { return Shown("PerguntaPopup"); }, 5));
    EXPECT_EQ(popup->txtTitulo->GetText(), PerguntaPopupController::kTituloSemPerguntas);
    EXPECT_FALSE(Fair().goMs.has_value());
    RunRealTime([] { return false; }, 1);
    EXPECT_FALSE(MissionState::Of(harness.Services()).MissaoAtiva);

    ASSERT_TRUE(testsupport::SetBankInPlay(server.DbPath(), true, why)) << why;
    ASSERT_TRUE(popup->btnValidar->Click());  // "Tentar de novo"
    ASSERT_TRUE(RunRealTime([&] { return Fair().goMs.has_value(); }, 5));
    EXPECT_FALSE(Shown("PerguntaPopup")) << "the screen goes once GO is fixed";
    ASSERT_TRUE(RunRealTime([&] { return MissionState::Of(harness.Services()).MissaoAtiva; }, 8));
}

// The device's own stock runs out (here its clocks jump three minutes and more): the summary
// asks the server, which closes the session by its rules and tells the result shown; its button
// pressed meanwhile opens the ranking once the result is in.
TEST_F(FairPlayTest, AStockRunOutOnTheDeviceShowsTheResultTheServerRecorded) {
    Open();
    ASSERT_TRUE(RunRealTime([&] { return MissionState::Of(harness.Services()).MissaoAtiva; }, 12));
    proxy.HoldAnswers("finalizar_missao", 1, 1.5);
    harness.Step(200);
    harness.Step(0.01);
    EXPECT_EQ(popup->txtTitulo->GetText(), PerguntaPopupController::kTituloIncompleta);
    EXPECT_EQ(popup->txtA->GetText(), PerguntaPopupController::kTextoAObterResultado);
    ASSERT_TRUE(popup->btnValidar->Click());
    harness.Step(0.01);
    EXPECT_EQ(harness.World().CurrentSceneName(), "SampleScene") << "the result is not in yet";
    ASSERT_TRUE(
        RunRealTime([&] { return harness.World().CurrentSceneName() == "ResultadosScene2"; }, 10));
    EXPECT_TRUE(harness.Logs().Contains(
        "[PerguntaPopupController] Resultado do servidor: 0 pontos em 03:00.00"));
    EXPECT_FALSE(MissionPersistence::Load(harness.Prefs()).existeResultadoPendente);
    httplib::Client http("127.0.0.1", server.Port());
    json ranking =
        json::parse(http.Get("/api/get_resultados.php?id_premio=" + std::to_string(prize))->body);
    bool found = false;
    for (const json& line : ranking.value("ranking", json::array()))
        if (line.value("id_usuario", 0) == user) {
            found = true;
            EXPECT_EQ(line.value("numero_pontos_total", -1), 0);
            EXPECT_EQ(line.value("tempo_total", -1), 18000);
        }
    EXPECT_TRUE(found) << ranking.dump();
}

// A device whose clock stands still while the server's runs on (the server's clock moved five
// minutes here): the stock ran out on the server, which closed the session itself; the next ask
// for a question gets that result, and the summary shows it.
TEST_F(FairPlayTest, ASessionTheServerClosedItselfEndsTheMissionWithItsResult) {
    Open();
    ASSERT_TRUE(RunRealTime([&] { return MissionState::Of(harness.Services()).MissaoAtiva; }, 12));
    server.Restart({"--auto-confirm", "--clock-offset", "300"});
    ASSERT_TRUE(server.Started()) << server.Error();
    proxy.SetUpstream(server.Port());
    Reach();
    ASSERT_TRUE(RunRealTime(
        [&] { return popup->txtTitulo->GetText() == PerguntaPopupController::kTituloIncompleta; },
        10))
        << popup->txtTitulo->GetText() << " | " << popup->txtPergunta->GetText();
    ASSERT_TRUE(Fair().resultado.has_value()) << "the result came with the refusal";
    EXPECT_EQ(popup->txtB->GetText(), "Nº total de pontos: 0");
    EXPECT_EQ(popup->txtC->GetText(), "Tempo total da missão: 03:00.00");
    EXPECT_TRUE(harness.Logs().Contains("[MissionFairPlay] O servidor terminou a missão."));
}

// A fair pending record whose answer never reached the server: offline it stays as it is; online
// the answer goes first, then the finish with the session alone, and the server's result comes
// back.
TEST_F(FairPlayTest, APendingFairRecordSendsItsAnswerThenAsksForTheResultWithoutFigures) {
    // The session played as far as its first question, served when the ship could have got there.
    json go = Post("/api/jogo_justo_go.php", {{"token_sessao", sessao}});
    ASSERT_TRUE(go.value("ok", false)) << go.dump();
    json pergunta = json::object();
    for (int i = 0; i < 400 && !pergunta.value("ok", false); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pergunta =
            Post("/api/jogo_justo_pergunta.php", {{"token_sessao", sessao}, {"indice", "1"}});
    }
    ASSERT_TRUE(pergunta.value("ok", false)) << pergunta.dump();

    MissionPendingData record;
    record.existeResultadoPendente = true;
    record.jogoJusto = true;
    record.tokenSessao = sessao;
    record.idUsuario = user;
    record.idPremio = prize;
    record.respostasPorConfirmar = {{1, "1"}};
    MissionPersistence::Save(harness.Prefs(), record);
    ASSERT_TRUE(harness.World().LoadSceneNow("Test"));
    auto* host = harness.World().FindObjectOfType<testsupport::RoutineHost>();

    auto deliver = [&] {
        MissionDelivery::Result out;
        bool done = false;
        host->StartRoutine(
            [](engine::World& w, MissionDelivery::Result& out, bool& done) -> engine::Routine {
                MissionDelivery delivery(w);
                MissionDelivery::Delivery envio =
                    delivery.Deliver(MissionPersistence::Load(w.Services().preferences));
                out = co_await envio;
                done = true;
            }(harness.World(), out, done));
        EXPECT_TRUE(harness.RunUntil([&] { return done; }, 20));
        return out;
    };

    harness.Services().reachability.SetOverride(false);
    MissionDelivery::Result offline = deliver();
    EXPECT_EQ(offline.outcome, MissionDelivery::Outcome::Kept);
    EXPECT_EQ(offline.kept, MissionDelivery::Kept::Offline);
    EXPECT_EQ(MissionPersistence::Load(harness.Prefs()).respostasPorConfirmar.size(), 1u);
    EXPECT_EQ(proxy.Sent(), "") << "nothing goes out offline";

    harness.Services().reachability.SetOverride(true);
    MissionDelivery::Result online = deliver();
    ASSERT_EQ(online.outcome, MissionDelivery::Outcome::Delivered) << online.message;
    ASSERT_TRUE(online.servidor.has_value());
    EXPECT_EQ(online.servidor->numero_respostas_certas, 1) << "the answer counted";
    EXPECT_GT(online.servidor->id_resultado, 0);
    EXPECT_FALSE(MissionPersistence::Load(harness.Prefs()).existeResultadoPendente);
    // The answer went before the finish, and the finish carried the session alone.
    const std::string sent = proxy.Sent();
    size_t answer = sent.find("POST /api/jogo_justo_resposta.php");
    size_t finish = sent.find("POST /api/finalizar_missao.php");
    ASSERT_NE(answer, std::string::npos) << sent;
    ASSERT_NE(finish, std::string::npos) << sent;
    EXPECT_LT(answer, finish);
    const std::string finishRequest = sent.substr(finish);
    for (const char* field : {"numero_pontos_total", "tempo_total", "numero_respostas_certas",
                              "resposta_dada", "id_pergunta"})
        EXPECT_EQ(finishRequest.find(field), std::string::npos) << field << " sent";
    EXPECT_NE(finishRequest.find("token_sessao="), std::string::npos);
}

}  // namespace
