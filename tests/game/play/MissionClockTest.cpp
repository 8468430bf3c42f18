// The points clock on its own (a HUD, a popup and nothing else in the scene): the drain, right and
// wrong answers, the time limit a right answer moves, the result fixed with banker's rounding,
// the time texts and the finish form reading one rounding, and the time away charged by the pause
// guard on return.
#include <gtest/gtest.h>

#include "engine/core/Settings.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iterator>
#include <vector>

#include "engine/scene/FrameTime.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiBuilder.h"
#include "engine/util/Rounding.h"
#include "game/play/FinalizarMissaoApi.h"
#include "game/play/HudTimerAndPoints.h"
#include "game/play/MissionAnswerLog.h"
#include "game/play/MissionPauseGuard.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionRun.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"
#include "game/play/TempoMissao.h"
#include "tests/support/GameHarness.h"

using namespace agente;
using testsupport::GameHarness;

namespace {

class MissionClockTest : public ::testing::Test {
protected:
    MissionClockTest() {
        harness.World().RegisterScene("Clock", [this](engine::World& w) {
            engine::Canvas* canvas = engine::UiBuilder::AddCanvas(w, "HUD");
            engine::GameObject* c = &canvas->GetGameObject();
            hud = w.CreateObject("Hud")->AddComponent<HudTimerAndPoints>();
            hud->sliderPontos = engine::UiBuilder::AddSlider(c, "sliderPontos");
            hud->txtPontos = engine::UiBuilder::AddLabel(c, "txtPontos", "");
            hud->txtTempoTotal = engine::UiBuilder::AddLabel(c, "txtTempoTotal", "");
            hud->txtRespostasCertas = engine::UiBuilder::AddLabel(c, "txtRespostasCertas", "");
            popup = w.CreateObject("Popup")->AddComponent<PerguntaPopupController>();
            popup->txtTitulo = engine::UiBuilder::AddLabel(c, "txtTitulo", "");
            popup->txtB = engine::UiBuilder::AddLabel(c, "txtB", "");
            popup->txtC = engine::UiBuilder::AddLabel(c, "txtC", "");
            popup->hud = hud;
            hud->popupController = popup;
            guard = w.CreateObject("Guard")->AddComponent<MissionPauseGuard>();
            guard->hud = hud;
            guard->popupController = popup;
        });
        harness.World().LoadSceneNow("Clock");
        MissionAnswerLog::Of(harness.Services()).Reset();
        MissionRun::Of(harness.Services()).ResetRun();
        MissionState::Of(harness.Services()).MissaoAtiva = true;
        MissionState::Of(harness.Services()).PerguntaAberta = false;
        MissionState::Of(harness.Services()).MissaoTerminada = false;
        harness.Step();
        hud->IniciarMissao();
    }
    ~MissionClockTest() override {
        MissionState::Of(harness.Services()).MissaoAtiva = false;
        MissionState::Of(harness.Services()).MissaoTerminada = false;
    }

    // Plays `seconds` of game time in frames of 1/50 s.
    void Play(double seconds) {
        for (int i = 0, n = int(seconds * 50 + 0.5); i < n; ++i) harness.Step(0.02);
    }

    GameHarness harness;
    HudTimerAndPoints* hud = nullptr;
    PerguntaPopupController* popup = nullptr;
    MissionPauseGuard* guard = nullptr;
};

TEST_F(MissionClockTest, WithoutAnswersThePointsRunOutNearTheBaseDuration) {
    EXPECT_FLOAT_EQ(hud->taxaDecrescimoPorSegundo, 1000);
    Play(90);
    EXPECT_NEAR(hud->pontosAtuais, 90000, 50);
    EXPECT_NEAR(hud->sliderPontos->Value(), 0.5f, 0.001f);
    EXPECT_EQ(hud->txtPontos->GetText(),
              "Pontos: " + std::to_string(engine::RoundToIntHalfEven(hud->pontosAtuais)));
    EXPECT_NEAR(hud->tempoDecorrido, 90, 0.01f);
    EXPECT_EQ(hud->txtTempoTotal->GetText(),
              "Tempo Total: " + HudTimerAndPoints::TextoTempoHud(hud->tempoDecorrido));
    EXPECT_FALSE(hud->terminou);
    Play(91);
    EXPECT_TRUE(hud->terminou);
    EXPECT_EQ(hud->GetPontosFinais(), 0);
    EXPECT_LE(hud->GetTempoTotalFloat(), 180.0f);
    EXPECT_GT(hud->GetTempoTotalFloat(), 179.9f);
    EXPECT_EQ(popup->txtTitulo->GetText(), "Missão Incompleta");
    EXPECT_EQ(popup->txtB->GetText(), "Nº total de pontos: 0");
    EXPECT_TRUE(MissionState::Of(harness.Services()).MissaoTerminada);
    // Fixed: the clock no longer moves.
    float fixo = hud->GetTempoTotalFloat();
    Play(5);
    EXPECT_FLOAT_EQ(hud->GetTempoTotalFloat(), fixo);
    EXPECT_EQ(hud->txtPontos->GetText(), "Pontos: 0");
}

TEST_F(MissionClockTest, ARightAnswerRefillsThePointsAndMovesTheTimeLimit) {
    Play(10);
    EXPECT_NEAR(hud->pontosAtuais, 170000, 1);
    EXPECT_FLOAT_EQ(hud->TempoTotalDinamico(), 180);
    hud->AdicionarPontosRespostaCerta();
    EXPECT_NEAR(hud->pontosAtuais, 200000, 1);
    EXPECT_FLOAT_EQ(hud->TempoTotalDinamico(), 210);
    EXPECT_FLOAT_EQ(hud->sliderPontos->Value(), 1) << "a new highest";
    // A wrong answer takes points, not time.
    hud->SubtrairPontosRespostaErrada();
    EXPECT_NEAR(hud->pontosAtuais, 170000, 1);
    EXPECT_FLOAT_EQ(hud->TempoTotalDinamico(), 210);
    EXPECT_NEAR(hud->sliderPontos->Value(), 0.85f, 0.001f);
}

TEST_F(MissionClockTest, AWrongAnswerAtTheLastPointsEndsAtOnceAndARightOneAfterAddsNothing) {
    Play(160);
    EXPECT_NEAR(hud->pontosAtuais, 20000, 1);
    hud->SubtrairPontosRespostaErrada();
    EXPECT_EQ(hud->pontosAtuais, 0);
    EXPECT_TRUE(hud->terminou);
    EXPECT_TRUE(hud->jaDisparouFim);
    EXPECT_EQ(popup->txtTitulo->GetText(), "Missão Incompleta");
    EXPECT_NEAR(hud->GetTempoTotalFloat(), 160, 0.01f);
    hud->AdicionarPontosRespostaCerta();
    EXPECT_EQ(hud->pontosAtuais, 0);
    EXPECT_EQ(hud->bonusPontosTotal, 0);
    EXPECT_EQ(hud->GetPontosFinais(), 0);
}

TEST_F(MissionClockTest, TheFixedResultRoundsHalvesToEven) {
    struct Case {
        float pontos;
        int fixed;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {0.5f, 0}, {123456.5f, 123456}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pontos);
        // The stock at "GO" is the one fixed when no time has passed.
        hud->pontosIniciais = c.pontos;
        hud->IniciarMissao();
        EXPECT_EQ(hud->GetPontosFinais(), c.fixed) << "before fixing";
        hud->TerminarMissaoFixarResultado();
        EXPECT_EQ(hud->GetPontosFinais(), c.fixed);
        hud->pontosAtuais = 99;
        EXPECT_EQ(hud->GetPontosFinais(), c.fixed) << "fixed once";
    }
}

// The clock text of a finish form's "ss.cc", worked out here from its digits.
std::string ClockOfForm(const std::string& form) {
    size_t point = form.find('.');
    long long c = std::stoll(form.substr(0, point)) * 100 + std::stoll(form.substr(point + 1));
    char out[48];
    if (c < 360000)
        std::snprintf(out, sizeof out, "%02lld:%02lld.%02lld", c / 6000, c / 100 % 60, c % 100);
    else
        std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld.%02lld", c / 360000, c / 6000 % 60,
                      c / 100 % 60, c % 100);
    return out;
}

// The HUD, the summary (and pending screen) and the finish form read one rounding of the time:
// the nearest centisecond of the exact seconds, an exact half to the even one.
TEST(MissionTimeTextTest, TheHudThePopupAndTheFinishFormShowOneTime) {
    struct Case {
        double seconds;
        int64_t centiseconds;
        const char* clock;
        const char* form;
    } cases[] = {
        {0, 0, "00:00.00", "0.00"},
        {-3, 0, "00:00.00", "0.00"},
        {std::nan(""), 0, "00:00.00", "0.00"},
        {95.25, 9525, "01:35.25", "95.25"},
        // The run that showed 03:00.89 and was ranked 03:00.90: 180.9f is 180.899994.
        {180.9f, 18090, "03:00.90", "180.90"},
        {180.89f, 18089, "03:00.89", "180.89"},
        // Halves: exact ones go to the even centisecond; the others by their exact value.
        {0.125, 12, "00:00.12", "0.12"},
        {0.375, 38, "00:00.38", "0.38"},
        {12.625, 1262, "00:12.62", "12.62"},
        {0.005, 1, "00:00.01", "0.01"},        // a hair above the half
        {0.005f, 0, "00:00.00", "0.00"},       // a hair below it
        {2.675, 267, "00:02.67", "2.67"},      // below
        {1.005f, 100, "00:01.00", "1.00"},     // below
        {59.995f, 5999, "00:59.99", "59.99"},  // below
        // Just under a second, a minute or an hour boundary: the field rolls over.
        {0.999f, 100, "00:01.00", "1.00"},
        {0.994, 99, "00:00.99", "0.99"},
        {59.999, 6000, "01:00.00", "60.00"},
        {119.996f, 12000, "02:00.00", "120.00"},
        {3599.5, 359950, "59:59.50", "3599.50"},
        {3600, 360000, "01:00:00.00", "3600.00"},
        {3599.996, 360000, "01:00:00.00", "3600.00"},
        {3725.5, 372550, "01:02:05.50", "3725.50"},
        {36000 * 10 + 1.07, 36000107, "100:00:01.07", "360001.07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.seconds);
        EXPECT_EQ(TempoMissao::Centisegundos(c.seconds), c.centiseconds);
        EXPECT_EQ(HudTimerAndPoints::TextoTempoHud(c.seconds), c.clock);
        EXPECT_EQ(HudTimerAndPoints::TextoTempoPopup(c.seconds), c.clock);
        EXPECT_EQ(TempoMissao::TextoFormulario(c.centiseconds), c.form);
        // The game keeps its time in a float: where the case is one, the form sends it as shown.
        if (double(float(c.seconds)) == c.seconds || std::isnan(c.seconds)) {
            EXPECT_EQ(FinalizarMissaoApi::FormatarTempo(float(c.seconds)), c.form);
            EXPECT_EQ(ClockOfForm(FinalizarMissaoApi::FormatarTempo(float(c.seconds))), c.clock);
        }
    }
}

// Frame after frame of a real clock, the HUD shows the time the finish form would send, and the
// summary the one it does send.
TEST_F(MissionClockTest, EveryFrameShowsTheTimeTheFinishSends) {
    hud->AdicionarPontosRespostaCerta();  // time enough for 185 s
    for (int frame = 1; frame <= 185 * 60; ++frame) {
        harness.Step(1.0 / 60);
        std::string form = FinalizarMissaoApi::FormatarTempo(hud->GetTempoTotalFloat());
        ASSERT_EQ(hud->txtTempoTotal->GetText(), "Tempo Total: " + ClockOfForm(form))
            << "frame " << frame << ", " << std::setprecision(9) << hud->tempoDecorrido;
    }
    popup->MostrarResumoFinal("", "Missão Concluída");
    std::string form = FinalizarMissaoApi::FormatarTempo(hud->GetTempoTotalFloat());
    EXPECT_EQ(popup->txtC->GetText(), "Tempo total da missão: " + ClockOfForm(form));
    EXPECT_EQ(hud->txtTempoTotal->GetText(), "Tempo Total: " + ClockOfForm(form));
}

// The clock is the run's steady clock, not a sum of frame times: a frame that stalled for
// seconds (the frame loop clamps what physics sees to 1/3 s) and a device suspend count whole.
TEST_F(MissionClockTest, AStalledFrameAndASuspendAreChargedInFull) {
    Play(10);
    harness.Step(10.0);  // one frame of ten seconds
    EXPECT_DOUBLE_EQ(harness.World().Time().deltaTime, engine::FrameTime::kMaxDeltaTime)
        << "physics still sees a clamped frame";
    EXPECT_NEAR(hud->tempoDecorrido, 20, 1e-6);
    EXPECT_NEAR(hud->pontosAtuais, 160000, 1e-3);
    EXPECT_EQ(hud->txtTempoTotal->GetText(), "Tempo Total: 00:20.00");
    harness.Steady().Suspend(30);  // the monotonic clock stands still, the boot-time one moves
    harness.Step(0.02);
    EXPECT_NEAR(hud->tempoDecorrido, 50.02, 1e-6);
    EXPECT_NEAR(hud->pontosAtuais, 129980, 1e-3);
    // A stall past the points ends the mission with nothing, at the time the stock ran out.
    harness.Step(200);
    EXPECT_TRUE(hud->terminou);
    EXPECT_EQ(hud->GetPontosFinais(), 0);
    EXPECT_FLOAT_EQ(hud->GetTempoTotalFloat(), 180.0f);
}

// Time away that the clock counted is not charged again from the stamp; only what it did not see
// (a suspend the platform cannot tell) is added on top.
TEST_F(MissionClockTest, TimeAwayIsChargedOnceWhetherTheClockSawItOrNot) {
    struct Case {
        const char* name;
        double clockSaw;  // seconds the steady clock counted while away
        double stampSaw;  // seconds between the UTC stamps
        double charged;   // seconds the mission lost in all
    } cases[] = {
        {"the clock saw it all", 20, 20, 20},
        {"a suspend the clock did not see", 5, 20, 20},
        {"a device clock set back while away", 20, 1, 20},
    };
    // The phone's app away: its game stands still (a desktop window's keeps running).
    ASSERT_TRUE(harness.Services().settings.Set("platform", "phone").ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->IniciarMissao();
        Play(10);
        double tempo = hud->tempoDecorrido;
        harness.World().PostAppEvent(engine::AppEvent::Background);
        // Frames go on while away (the network is polled); the clock moves by what it saw.
        for (int i = 0, n = int(c.clockSaw * 10); i < n; ++i) {
            harness.Steady().Advance(0.1);
            harness.World().Step(0.1);
        }
        EXPECT_NEAR(hud->tempoDecorrido, tempo, 1e-9) << "the HUD holds while away";
        harness.Clock().Advance(c.stampSaw);
        harness.World().PostAppEvent(engine::AppEvent::Foreground);
        harness.Step(0.02);
        EXPECT_NEAR(hud->tempoDecorrido - tempo, c.charged + 0.02, 1e-6);
        EXPECT_NEAR(hud->pontosAtuais, 180000 - 1000 * (10 + c.charged + 0.02), 1e-3);
    }
}

// The stock does not depend on the frame rate: the same answers at the same moments give the
// same result at 30 frames a second, at 144, or in uneven frames, and it is the server's count,
// 180000 + 30000 × (right − wrong) − 1000 × the centiseconds sent.
TEST_F(MissionClockTest, TheResultIsTheSameAtEveryFrameRateAndIsTheServersCount) {
    struct Case {
        const char* name;
        std::vector<double> frames;  // frame lengths, repeated
    } cases[] = {
        {"30 fps", {1.0 / 30}},
        {"144 fps", {1.0 / 144}},
        {"uneven frames", {0.004, 0.031, 0.017, 0.0999, 0.0013}},
    };
    const double answersAt[] = {12.34, 40.0, 41.005, 77.7};  // right, wrong, right, right
    const bool right[] = {true, false, true, true};
    std::vector<int> fixedPoints;
    std::vector<float> fixedTimes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->IniciarMissao();
        double t = 0;
        size_t next = 0, k = 0;
        while (next < std::size(answersAt)) {
            double dt = c.frames[k++ % c.frames.size()];
            harness.Step(dt);
            t += dt;
            if (t >= answersAt[next]) {
                if (right[next])
                    hud->AdicionarPontosRespostaCerta();
                else
                    hud->SubtrairPontosRespostaErrada();
                ++next;
            }
        }
        harness.Step(c.frames[0]);
        hud->TerminarMissaoFixarResultado();
        int64_t cs = TempoMissao::Centisegundos(hud->GetTempoTotalFloat());
        EXPECT_EQ(hud->GetPontosFinais(), 180000 + 30000 * (3 - 1) - 10 * cs);
        EXPECT_EQ(hud->txtPontos->GetText(), "Pontos: " + std::to_string(hud->GetPontosFinais()));
        fixedPoints.push_back(hud->GetPontosFinais());
        fixedTimes.push_back(hud->GetTempoTotalFloat());
    }
    // Each ends on its own last frame, within a frame of 77.7 s; the points follow the time.
    for (size_t i = 0; i < fixedPoints.size(); ++i) {
        EXPECT_NEAR(fixedTimes[i], 77.75, 0.1);
        EXPECT_EQ(fixedPoints[i] - fixedPoints[0],
                  -10 * (TempoMissao::Centisegundos(fixedTimes[i]) -
                         TempoMissao::Centisegundos(fixedTimes[0])));
    }
}

TEST_F(MissionClockTest, TimeAwayIsChargedOnReturnFromTheStamp) {
    struct Case {
        double away;
        float drained;
    } cases[] = {{20, 20000}, {0.005, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        hud->IniciarMissao();
        Play(10);
        float pontos = hud->pontosAtuais, tempo = hud->tempoDecorrido;
        harness.World().PostAppEvent(engine::AppEvent::Background);
        EXPECT_TRUE(guard->appEmPause);
        auto stamp = MissionPersistence::Load(harness.Prefs()).ultimoTimestampUtc;
        ASSERT_TRUE(stamp.has_value());
        EXPECT_FALSE(MissionPersistence::Load(harness.Prefs()).existeResultadoPendente);
        harness.Clock().Advance(c.away);
        harness.World().PostAppEvent(engine::AppEvent::Foreground);
        EXPECT_FALSE(guard->appEmPause);
        EXPECT_NEAR(pontos - hud->pontosAtuais, c.drained, 1);
        EXPECT_NEAR(hud->tempoDecorrido - tempo, c.drained / 1000, 0.001f);
        // A second return without a departure charges nothing more.
        harness.Clock().Advance(5);
        harness.World().PostAppEvent(engine::AppEvent::FocusGained);
        EXPECT_NEAR(pontos - hud->pontosAtuais, c.drained, 1);
    }
}

TEST_F(MissionClockTest, TimeAwayPastThePointsEndsTheMissionAndAnUnreadableStampChargesNothing) {
    harness.World().PostAppEvent(engine::AppEvent::FocusLost);
    MissionPendingData record = MissionPersistence::Load(harness.Prefs());
    record.ultimoTimestampUtc = "ontem à tarde";
    MissionPersistence::Save(harness.Prefs(), record);
    harness.Clock().Advance(60);
    harness.World().PostAppEvent(engine::AppEvent::FocusGained);
    EXPECT_NEAR(hud->pontosAtuais, 180000, 100);

    harness.World().PostAppEvent(engine::AppEvent::Background);
    harness.Clock().Advance(400);
    harness.World().PostAppEvent(engine::AppEvent::Foreground);
    EXPECT_TRUE(hud->terminou);
    EXPECT_EQ(popup->txtTitulo->GetText(), "Missão Incompleta");
    EXPECT_LE(hud->GetTempoTotalFloat(), 180.0f);
}

}  // namespace
