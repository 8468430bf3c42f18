// Whole missions in the real gameplay scene, headless, against a scripted loopback server: the
// countdown waiting for the bank, questions at the UFO, the answer rules, the summary and the
// finish form, each way a finish can fail, the official end, a pending result found on opening,
// its retry, and abandonment when the app leaves.
#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/core/LocalDateTime.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/net/Reachability.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/ConfettiBurst.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenFlash.h"
#include "game/account/LoginApiService.h"
#include "game/nav/ResultadosContext.h"
#include "game/play/HudTimerAndPoints.h"
#include "game/play/MissionAbandonPanel.h"
#include "game/play/MissionAnswerLog.h"
#include "game/play/MissionCountdownStart.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionRun.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"
#include "game/play/PerguntasApiService.h"
#include "game/play/PerguntasCache.h"
#include "game/scenes/SceneBuilders.h"
#include "game/session/SessionStore.h"
#include "game/world/NaveSphereController.h"
#include "tests/support/GameHarness.h"
#include "tests/support/GameplayActions.h"
#include "tests/support/ScriptedServer.h"

using namespace agente;
using testsupport::GameHarness;
using testsupport::ScriptedServer;

namespace {

constexpr const char* kBanco = "/api/get_perguntas.php";
constexpr const char* kFinalizar = "/api/finalizar_missao.php";
constexpr const char* kCancelar = "/api/cancelar_missao.php";
constexpr const char* kLogout = "/api/logout.php";
constexpr const char* kAuth = "auth-play-4c1d";
constexpr const char* kSessao = "sess-play-93ab71";
constexpr const char* kRegistado = R"({"ok":true,"msg":"Resultado registado.","id_resultado":7})";

ScriptedServer::Reply Json(std::string body, int status = 200) {
    ScriptedServer::Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// Two questions per region; the right answer of question id is (id % 3) + 1.
std::string Banco() {
    static const char* regioes[] = {"Europa",           "África",           "Ásia",
                                    "América do Norte", "América do Sul",   "Oceânia",
                                    "Antártida",        "Oceano Atlântico", "Oceano Pacífico",
                                    "Oceano Índico",    "Oceano Ártico",    "Oceano Antártico"};
    std::string body = R"({"ok":true,"msg":"ok","perguntas":[)";
    // The ids run from 100 to 123, twelve regions with two questions each. Tests rely on that
    // range: an id of at least 100, or a text starting with "Pergunta 1", shows that a question
    // came from this bank. For id 100 the right answer is 100 % 3 + 1 = 2, "dois".
    int id = 100;
    for (const char* r : regioes)
        for (int k = 0; k < 2; ++k, ++id) {
            if (id > 100) body += ",";
            body +=
                R"({"id_pergunta":)" + std::to_string(id) + R"(,"localizacao":")" + r +
                R"(","pergunta":"Pergunta )" + std::to_string(id) +
                R"(","hipotese1":"um","hipotese2":"dois","hipotese3":"três","resposta_certa":")" +
                std::to_string(id % 3 + 1) + R"("})";
        }
    return body + "]}";
}

// Runs the real SampleScene for player 5 on prize 9, with a live mission session and a full
// question bank. The scenes a mission can lead to are empty stubs, so a test checks where the
// player lands without running those screens. A test changes the server's replies, the dates or
// the platform before it opens the scene.
class MissionPlayTest : public ::testing::Test {
protected:
    engine::Preferences& Prefs() { return harness.Prefs(); }

    MissionPlayTest() : harness(server.BaseUrl()) {
        auto& w = harness.World();
        w.RegisterScene("SampleScene", BuildSampleScene);
        for (const char* stub : {"ResultadosScene2", "LoginScene", "JogarScene", "MainMenuScene"})
            w.RegisterScene(stub, [](engine::World&) {});
        // The service is looked up first because the harness may already have one; a second would
        // mean two objects answering for the same bank.
        if (!PerguntasApiService::Instance(harness.World()))
            w.CreateObject("PerguntasApiService")->AddComponent<PerguntasApiService>();
        server.On("GET", kBanco, Json(Banco()));
        SessionStore(Prefs()).SetAuthToken(kAuth);
        Prefs().SetInt("id_usuario", 5);
        Prefs().SetInt("premio_atual_id", 9);
        Prefs().SetString("premio_atual_nome", "Treino");
        // One day after the harness clock starts, so a mission played at normal speed finishes
        // before the prize does and its ranking is provisional. Tests about the official end move
        // this date closer.
        Prefs().SetString("premio_atual_data_termino", "2026-06-02 12:00:00");
        MissionSessionRuntime::Of(harness.Services()).Set(Prefs(), 5, 9, kSessao);
        // A stored pending result takes over the scene in place of a mission, so none may be left
        // when a test opens it.
        MissionPersistence::Clear(Prefs());
        PerguntasCache::Of(harness.Services()).Carregar5PorLocalizacao({});
    }
    // The pointers are fetched again at each load, because a test that opens the scene more than
    // once would otherwise hold objects of the scene before. A failed ASSERT here returns from
    // this helper alone; the calling test goes on.
    void Open() {
        ASSERT_TRUE(harness.World().LoadSceneNow("SampleScene"));
        popup = harness.World().FindObjectOfType<PerguntaPopupController>();
        hud = harness.World().FindObjectOfType<HudTimerAndPoints>();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(hud, nullptr);
    }
    void OpenAndGo() {
        Open();
        harness.Step();  // the first frame resets the flags
        ASSERT_FALSE(MissionState::Of(harness.Services()).MissaoAtiva);
        // Safe to wait on only after the check above: a flag still set by an earlier mission in
        // the same test would end this wait at once, before the countdown had run.
        ASSERT_TRUE(
            harness.RunUntil([&] { return MissionState::Of(harness.Services()).MissaoAtiva; }));
    }
    std::string Scene() { return harness.World().CurrentSceneName(); }
    std::string Title() { return popup->txtTitulo->GetText(); }

    // The ship put over the UFO, until the popup asks.
    void Reach() { testsupport::ReachUfo(harness, 5); }
    // Turns on the right (or a wrong) answer's toggle and validates, as a player does.
    void Answer(bool right) { testsupport::AnswerPopup(harness, popup, right); }
    // Eight UFOs, the first `right` answered right.
    void PlayEight(int right) {
        // Right answers come first so that the points last to the end. PlayEight(3) gains 3 ×
        // 30000 and then loses 5 × 30000, whereas six wrong answers from the start empty the
        // points and stop the mission.
        for (int n = 1; n <= 8; ++n) {
            Reach();
            Answer(n <= right);
        }
    }
    void Press() {
        // Fails the test when the button refuses the click, so a press that had no effect is not
        // mistaken for one the game ignored. The frame after it lets the click's consequences run.
        ASSERT_TRUE(popup->btnValidar->Click());
        harness.Step();
    }
    // The phone build, whose app leaving for the background or losing focus ends the mission.
    void Phone() { ASSERT_TRUE(harness.Services().settings.Set("platform", "phone").ok); }
    void PressKey(engine::Key key) {
        // One frame with the key down and one with it up. Without the release, a second call would
        // look like a key still held, not like a new press.
        harness.Input().SetKey(key, true);
        harness.Step();
        harness.Input().SetKey(key, false);
        harness.Step();
    }
    bool Shown(const char* name) {
        // The second argument makes the search include inactive objects, so a hidden panel is
        // found and reported as not shown. A name that does not exist gives false as well.
        engine::GameObject* o = harness.World().Find(name, true);
        return o && o->ActiveInHierarchy();
    }
    bool ClickNamed(const char* name) {
        engine::GameObject* o = harness.World().Find(name, true);
        // False means that the object is missing or that the button refused the click. The frame
        // runs in either case. The name must belong to an object with a Button, as the component
        // is used unchecked.
        bool clicked = o && o->GetComponent<engine::Button>()->Click();
        harness.Step();
        return clicked;
    }

    // Declared before the harness because members are built in this order and the harness takes
    // the server's address in its constructor. On the way out the harness goes first, while the
    // server still exists.
    ScriptedServer server;
    GameHarness harness;
    PerguntaPopupController* popup = nullptr;
    HudTimerAndPoints* hud = nullptr;
};

TEST_F(MissionPlayTest, GoWaitsForTheQuestionBank) {
    ScriptedServer::Reply held = Json(Banco());
    // A held reply is received and counted by the server but not answered until ReleaseHeld, which
    // lets a test look at the game while a request is under way.
    held.hold = true;
    server.Once("GET", kBanco, held);
    Open();
    auto* countdown = harness.World().FindObjectOfType<MissionCountdownStart>();
    // The last digit of the countdown. From here the missing bank is what stands between the
    // mission and its start.
    ASSERT_TRUE(harness.RunUntil([&] { return countdown->txtCountdown->GetText() == "1"; }));
    EXPECT_FALSE(harness.World().Find("UFO", true)->ActiveInHierarchy()) << "hidden until GO";
    harness.RunFrames(60);  // two seconds past the last digit
    EXPECT_EQ(countdown->txtCountdown->GetText(), MissionCountdownStart::kTextoCarregar);
    EXPECT_FALSE(MissionState::Of(harness.Services()).MissaoAtiva);
    server.ReleaseHeld();
    ASSERT_TRUE(harness.RunUntil([&] { return MissionState::Of(harness.Services()).MissaoAtiva; }));
    EXPECT_EQ(countdown->txtCountdown->GetText(), "GO");
    EXPECT_TRUE(harness.World().Find("UFO")->ActiveInHierarchy());
    Reach();
    // The bank's texts run from "Pergunta 100" to "Pergunta 123", so this prefix fits whichever
    // question was drawn.
    EXPECT_EQ(popup->txtPergunta->GetText().rfind("Pergunta 1", 0), 0u)
        << "a question of the bank, not the fallback: " << popup->txtPergunta->GetText();
}

// A bank that cannot be had is asked for three times; with no question on the device the
// mission then never says "GO": no clock, no UFO, a screen that says what failed and asks again.
// The bank that then comes starts the mission on its questions.
TEST_F(MissionPlayTest, WithoutQuestionsTheMissionWaitsBeforeGoAndSaysWhy) {
    // Three kinds of failure, one for each ask: an HTTP error, a refusal by the server and a yes
    // without questions. They use up the queue, so the fourth ask gets the fixture's standing
    // bank.
    for (ScriptedServer::Reply reply :
         {Json("", 503), Json(R"({"ok":false,"msg":"Banco fechado."})"),
          Json(R"({"ok":true,"msg":"vazio"})")})
        server.Once("GET", kBanco, reply);
    Open();
    auto* countdown = harness.World().FindObjectOfType<MissionCountdownStart>();
    ASSERT_TRUE(harness.RunUntil([&] { return Title() == "Sem perguntas"; }));
    EXPECT_EQ(server.RequestsTo(kBanco).size(), 3u);
    // The reason shown belongs to the last ask, the one answered with "ok":true and no questions,
    // not to the 503 or the refusal before it.
    EXPECT_EQ(popup->txtPergunta->GetText(),
              "Não foi possível carregar as perguntas da missão: o servidor não enviou nenhuma "
              "pergunta. A missão ainda não começou e o tempo não conta.");
    EXPECT_EQ(popup->btnValidarText->GetText(), "Tentar de novo");
    float pontos = hud->pontosAtuais;
    // Three seconds, long enough for a clock that had started by mistake to drain points and show
    // up in the comparison below.
    harness.RunFrames(90);
    EXPECT_FALSE(MissionState::Of(harness.Services()).MissaoAtiva);
    EXPECT_FALSE(MissionState::Of(harness.Services()).MissaoTerminada);
    EXPECT_NE(countdown->txtCountdown->GetText(), "GO");
    EXPECT_FALSE(harness.World().Find("UFO", true)->ActiveInHierarchy());
    EXPECT_EQ(hud->pontosAtuais, pontos) << "no clock before GO";
    EXPECT_FALSE(harness.Logs().Contains("Sem perguntas para"));

    // Asked again, the bank comes: the screen goes, "GO", and the first UFO asks a real question.
    Press();
    ASSERT_TRUE(harness.RunUntil([&] { return MissionState::Of(harness.Services()).MissaoAtiva; }));
    // The three failed asks and the one the button made: a retry that succeeds at once is a single
    // request.
    EXPECT_EQ(server.RequestsTo(kBanco).size(), 4u);
    EXPECT_FALSE(popup->popup->ActiveSelf());
    EXPECT_FALSE(MissionState::Of(harness.Services()).PerguntaAberta);
    Reach();
    EXPECT_EQ(popup->txtPergunta->GetText().rfind("Pergunta ", 0), 0u)
        << popup->txtPergunta->GetText();
    EXPECT_FALSE(popup->PerguntaDeRecurso());
}

TEST_F(MissionPlayTest, AValidationNeedsAChoiceAndCountsOncePerFrame) {
    OpenAndGo();
    Reach();
    EXPECT_EQ(Title(), "Pergunta 1 de 8");
    // Taken before the press to show that an empty validation costs nothing beyond the running
    // clock. A wrong answer would take 30000, far outside the tolerance of 40.
    float pontos = hud->pontosAtuais;
    harness.Logs().Clear();
    Press();
    EXPECT_TRUE(harness.Logs().Contains(
        "Validação ignorada: O jogador não selecionou nenhuma resposta (A, B ou C)."));
    EXPECT_TRUE(MissionState::Of(harness.Services()).PerguntaAberta);
    EXPECT_EQ(MissionRun::Of(harness.Services()).PerguntaAtual, 1);
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetTotalRespondidas(), 0);
    EXPECT_NEAR(hud->pontosAtuais, pontos, 40) << "only the drain of a frame";

    ASSERT_TRUE(popup->toggleA->Click());
    // Called directly because Press runs a frame after each click, which would put the two
    // validations in different frames and miss the case.
    popup->Validar();
    popup->Validar();  // the same frame: a double tap
    // At 2 and not 3: the second call neither answers question 2 nor moves past it, so that
    // question's entry in the log is still empty.
    EXPECT_EQ(MissionRun::Of(harness.Services()).PerguntaAtual, 2);
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetTotalRespondidas(), 1);
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetResposta(2), "");
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetResposta(1), "1");
    EXPECT_GE(MissionAnswerLog::Of(harness.Services()).GetPergunta(1), 100);
}

// The sounds the game's players are asked to play.
class RecordingAudio : public engine::AudioBackend {
public:
    // The backend is reached through the pointer installed here, so the destructor takes it out
    // again before this object's memory goes. An instance has to be created before the sounds it
    // should catch.
    RecordingAudio() { engine::AudioBackend::Install(this); }
    ~RecordingAudio() override { engine::AudioBackend::Install(nullptr); }
    void PlayOneShot(const engine::AudioSource&, const engine::AudioClip& c, float) override {
        if (c.name != "beep") shots.push_back(c.name);  // the proximity beep aside
    }
    std::vector<std::string> shots;
};

TEST_F(MissionPlayTest, EachAnswerSoundsAndFlashesAWrongOneNamesTheRightAnswerAndTheEndCelebrates) {
    RecordingAudio audio;
    OpenAndGo();
    auto* flash = harness.World().FindObjectOfType<engine::ScreenFlash>();
    auto* confetti = harness.World().FindObjectOfType<engine::ConfettiBurst>();
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(confetti, nullptr);
    // Indexed by the digit of the right answer: "2" gives '2' - '1' = 1, hence "B — dois".
    const char* hipoteses[] = {"A — um", "B — dois", "C — três"};
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // Odd questions are answered right and even ones wrong, so each loss follows a gain of the
        // same size and the points cannot run out before the eighth. It also makes the last answer
        // a wrong one.
        bool right = n % 2 == 1;
        Reach();
        // Read before answering, since the popup may hold the next question's data afterwards.
        std::string certa = popup->respostaCerta;
        audio.shots.clear();
        Answer(right);
        // The eighth answer brings up the summary in place of a feedback line, so its sounds are
        // checked after the loop. The list was cleared just before it and must hold "errada"
        // followed by "concluida".
        if (n == 8) break;
        EXPECT_EQ(audio.shots, std::vector<std::string>{right ? "certa" : "errada"});
        EXPECT_TRUE(flash->Flashing());
        std::string linha = popup->txtFeedback->GetText();
        if (right)
            EXPECT_EQ(linha, "✔ Resposta certa! +30000 pontos");
        else
            EXPECT_EQ(linha,
                      std::string("✘ Resposta errada! -30000 pontos\nA resposta certa era ") +
                          hipoteses[certa[0] - '1']);
        // About two thirds of a second at thirty frames a second, by which time the flash must
        // have faded.
        harness.RunFrames(20);
        EXPECT_FALSE(flash->Flashing()) << "a flash, not a tint";
    }
    EXPECT_EQ(Title(), "Missão Concluída");
    EXPECT_EQ(audio.shots, (std::vector<std::string>{"errada", "concluida"}));
    EXPECT_TRUE(confetti->Bursting());
    harness.RunFrames(90);
    EXPECT_FALSE(confetti->Bursting());
}

TEST_F(MissionPlayTest, EightAnswersEndInTheSummaryAndOneFinishWithTheFormInOrder) {
    ScriptedServer::Reply slow = Json(kRegistado);
    slow.hold = true;
    // A standing reply and not a queued one: if the second press did send another finish, it would
    // be held as well and show up in the request count.
    server.On("POST", kFinalizar, slow);
    OpenAndGo();
    PlayEight(5);
    EXPECT_EQ(Title(), "Missão Concluída");
    EXPECT_EQ(popup->txtPergunta->GetText(), PerguntaPopupController::kMensagemConcluida);
    EXPECT_EQ(popup->txtA->GetText(), "Respostas: 5 certas e 3 erradas");
    // Read once here and compared with the summary, the stored record and the form, which must
    // agree on the same number.
    int pontos = hud->GetPontosFinais();
    EXPECT_EQ(popup->txtB->GetText(), "Nº total de pontos: " + std::to_string(pontos));
    EXPECT_EQ(popup->btnValidarText->GetText(), "Voltar à Base");
    EXPECT_FALSE(popup->toggleA->GetGameObject().ActiveSelf());
    EXPECT_EQ(MissionRun::Of(harness.Services()).PerguntaAtual, 8);
    EXPECT_TRUE(MissionState::Of(harness.Services()).MissaoTerminada);
    // Kept from the moment the summary shows: a game closed here delivers it at the next login.
    MissionPendingData stored = MissionPersistence::Load(Prefs());
    EXPECT_TRUE(stored.existeResultadoPendente);
    EXPECT_EQ(stored.pontosAtuais, pontos);
    EXPECT_EQ(stored.respostasCertas, 5);
    EXPECT_EQ(stored.tokenSessao, kSessao);
    // Copied while the log still has them, because a delivered result empties the answer log
    // before the form is checked.
    std::array<int, 8> ids{};
    for (int n = 1; n <= 8; ++n)
        ids[size_t(n - 1)] = MissionAnswerLog::Of(harness.Services()).GetPergunta(n);

    Press();
    Press();  // a second press while the finish runs
    ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 1; }));
    // A few more frames after the first request arrived, to give a second one from the double
    // press time to reach the server.
    harness.RunFrames(5);
    ASSERT_EQ(server.RequestsTo(kFinalizar).size(), 1u);
    // Kept on the device while it travels.
    EXPECT_TRUE(MissionPersistence::Load(Prefs()).existeResultadoPendente);
    server.ReleaseHeld();
    ASSERT_TRUE(harness.RunUntil([&] { return Scene() == "ResultadosScene2"; }));

    auto form = server.RequestsTo(kFinalizar).at(0).form;
    // Six general fields and then two for each of the eight questions: 6 + 8 × 2 = 22.
    ASSERT_EQ(form.size(), 22u);
    std::vector<std::string> names;
    for (auto& [k, v] : form) names.push_back(k);
    std::vector<std::string> expected = {"auth_token",          "id_premio",
                                         "token_sessao",        "numero_respostas_certas",
                                         "numero_pontos_total", "tempo_total"};
    for (int n = 1; n <= 8; ++n) {
        expected.push_back("id_pergunta" + std::to_string(n));
        expected.push_back("resposta_dada" + std::to_string(n));
    }
    // Compares the order as well as the names. The checks by position that follow depend on it.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(form[1].second, "9");
    EXPECT_EQ(form[2].second, kSessao);
    EXPECT_EQ(form[3].second, "5");
    EXPECT_EQ(form[4].second, std::to_string(pontos));
    EXPECT_EQ(form[5].second.find(','), std::string::npos);
    // The length minus the position of the point counts the point and the decimals: for "95.25" it
    // is 5 - 2 = 3. The line above rules out a decimal comma.
    EXPECT_EQ(form[5].second.size() - form[5].second.find('.'), 3u) << "two decimals";
    // The question ids sit at the even positions after the six general fields: n = 1 is at 4 + 2 =
    // 6 and n = 8 at 4 + 16 = 20. Each answer follows its id.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(form[size_t(4 + 2 * n)].second, std::to_string(ids[size_t(n - 1)]));

    EXPECT_EQ(Prefs().GetInt(ResultadosContext::kChavePremioId), 9);
    EXPECT_EQ(Prefs().GetInt(ResultadosContext::kChaveHighlightUserId), 5);
    EXPECT_EQ(Prefs().GetInt(ResultadosContext::kChaveIsProvisorio), 1) << "before the end date";
    EXPECT_FALSE(MissionPersistence::Load(Prefs()).existeResultadoPendente);
    // A new run reads the session from the store alone.
    EXPECT_FALSE(MissionSessionRuntime().HasActiveSession(Prefs()));
}

TEST_F(MissionPlayTest, ASummaryWithoutAMissionSessionKeepsNothingAndSendsNothing) {
    OpenAndGo();
    // Cleared after GO and not before opening, so the mission is played to its end and the loss is
    // first noticed at the summary.
    MissionSessionRuntime::Of(harness.Services())
        .Clear(Prefs());  // lost mid-mission: nothing the server could take
    PlayEight(3);
    ASSERT_EQ(Title(), "Missão Concluída");
    EXPECT_FALSE(Prefs().HasKey(MissionPersistence::kChave)) << "no record that waits for good";
    harness.Logs().Clear();
    Press();
    harness.RunFrames(3);
    EXPECT_TRUE(harness.Logs().Contains(
        "Sessão de missão inválida. Não foi possível finalizar com segurança."));
    EXPECT_TRUE(server.RequestsTo(kFinalizar).empty());
    EXPECT_EQ(Title(), "Missão Concluída") << "the summary stays for another press";
    // Were this flag left set by the refused attempt, another press would be taken for a finish
    // still running and ignored.
    EXPECT_FALSE(popup->enviandoResultado);
}

TEST_F(MissionPlayTest, WrongAnswersThatEmptyThePointsEndTheMissionWhereItStands) {
    OpenAndGo();
    // Five wrong answers are survived and show their feedback line. The sixth, after the loop,
    // takes the last points.
    for (int n = 1; n <= 5; ++n) {
        Reach();
        Answer(false);
        EXPECT_EQ(popup->txtFeedback->GetText().rfind("✘ Resposta errada! -30000 pontos\n", 0), 0u);
        EXPECT_TRUE(popup->txtFeedback->GetGameObject().ActiveInHierarchy());
    }
    Reach();
    // Read while the question is open, because a normal answer sends the UFO to another place and
    // this one must not.
    engine::Vector3 ufo = harness.World().Find("UFO")->GetTransform().Position();
    Answer(false);
    EXPECT_EQ(Title(), "Missão Incompleta");
    // The loss is larger than what was left, yet the total shown stops at zero and does not go
    // negative.
    EXPECT_EQ(popup->txtB->GetText(), "Nº total de pontos: 0");
    EXPECT_EQ(MissionRun::Of(harness.Services()).PerguntaAtual, 6)
        << "the mission stopped at the sixth question";
    EXPECT_EQ((harness.World().Find("UFO", true)->GetTransform().Position() - ufo).Magnitude(), 0)
        << "the UFO did not move";
}

TEST_F(MissionPlayTest, AFailedFinishKeepsTheResultUnlessTheServerRefusedItForGood) {
    struct Case {
        const char* name;
        ScriptedServer::Reply reply;
        // Whether the record must still be on the device once the end screen shows. The second and
        // third rows are both an "ok":false; the one with the code SESSAO_CANCELADA is the one
        // that drops it.
        bool kept;
        std::string title, text;
    } cases[] = {
        {"server down", Json(R"({"ok":false})", 503), true, "Resultado Pendente",
         PerguntaPopupController::kMensagemPendente},
        {"refused for now", Json(R"({"ok":false,"msg":"Tente novamente."})"), true,
         "Resultado Pendente", PerguntaPopupController::kMensagemPendente},
        {"refused for good",
         Json(R"({"ok":false,"msg":"Esta missão foi cancelada (abandonada).",)"
              R"("erro":"SESSAO_CANCELADA"})"),
         false, PerguntaPopupController::kTituloRecusado,
         "Esta missão foi cancelada (abandonada)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row plays a whole mission in the same world. The row before may have ended its
        // session or left a pending record, and a leftover record would take the scene before a
        // mission could start.
        MissionSessionRuntime::Of(harness.Services()).Set(Prefs(), 5, 9, kSessao);
        MissionPersistence::Clear(Prefs());
        server.Once("POST", kFinalizar, c.reply);
        OpenAndGo();
        PlayEight(3);
        // Points and time are read before the press, as the finish leads to another screen. The
        // kept record must hold exactly these values, since a later delivery sends them as they
        // are.
        int pontos = hud->GetPontosFinais();
        float tempo = hud->GetTempoTotalFloat();
        Press();
        ASSERT_TRUE(harness.RunUntil([&] { return Title() == c.title; }));
        EXPECT_EQ(popup->txtPergunta->GetText(), c.text);
        MissionPendingData record = MissionPersistence::Load(Prefs());
        EXPECT_EQ(record.existeResultadoPendente, c.kept);
        if (c.kept) {
            EXPECT_EQ(record.tokenSessao, kSessao);
            EXPECT_EQ(record.idUsuario, 5);
            EXPECT_EQ(record.idPremio, 9);
            EXPECT_EQ(record.dataTerminoRaw, "2026-06-02 12:00:00");
            EXPECT_EQ(record.pontosAtuais, pontos);
            EXPECT_FLOAT_EQ(record.tempoDecorrido, tempo);
            EXPECT_EQ(record.respostasCertas, 3);
            for (int n = 1; n <= 8; ++n) {
                EXPECT_GE(record.perguntaIds[size_t(n - 1)], 100);
                EXPECT_FALSE(record.respostasDadas[size_t(n - 1)].empty());
            }
            // "Voltar" leads back to the login scene, the record staying.
            server.Once("POST", kLogout, Json(R"({"ok":true,"msg":"Sessão terminada."})"));
            EXPECT_EQ(popup->btnValidarText->GetText(), "Voltar");
            Press();
            ASSERT_TRUE(harness.RunUntil([&] { return Scene() == "LoginScene"; }));
            EXPECT_TRUE(MissionPersistence::Load(Prefs()).existeResultadoPendente);
            EXPECT_FALSE(SessionStore(Prefs()).HasAuthToken());
            // The logout took the token away, and the next row needs a logged-in player again.
            SessionStore(Prefs()).SetAuthToken(kAuth);
        } else {
            // A new run reads the session from the store alone.
            EXPECT_FALSE(MissionSessionRuntime().HasActiveSession(Prefs())) << "nothing kept";
            Press();
            EXPECT_EQ(Scene(), "JogarScene");
        }
    }
}

TEST_F(MissionPlayTest, AResultRefusedForALostLoginIsDeliveredAtTheNextLogin) {
    // Takes the place of the fixture's empty stub, because this test fills in the real login form.
    // The service behind that form is added when the world has none.
    harness.World().RegisterScene("LoginScene", BuildLoginScene);
    if (!LoginApiService::Instance(harness.World()))
        harness.World().CreateObject("LoginApiService")->AddComponent<LoginApiService>();
    // The finish fails because of the login, not because of the result, so the record must survive
    // and the player is sent to the login scene.
    server.Once("POST", kFinalizar, Json(R"({"ok":false,"msg":"Sessão inválida ou expirada."})"));
    OpenAndGo();
    PlayEight(8);
    Press();
    ASSERT_TRUE(harness.RunUntil([&] { return Scene() == "LoginScene"; }));
    MissionPendingData record = MissionPersistence::Load(Prefs());
    EXPECT_TRUE(record.existeResultadoPendente);
    EXPECT_EQ(record.respostasCertas, 8);
    EXPECT_EQ(record.tokenSessao, kSessao);
    EXPECT_EQ(Prefs().GetString("login_pending_error_msg"), kSessaoExpiradaMsg);

    // The player logs in again: the login delivers the stored result with its session token.
    server.Once("POST", "/api/login.php",
                Json(R"({"ok":true,"msg":"Login efetuado com sucesso.","id_usuario":5,)"
                     R"("nome":"Ana","nickname":"AnaS","email":"ana@orbital.pt",)"
                     R"("numero_tokens":4,"auth_token":"auth-novo-77","sessao_expira_em":""})"));
    // Queued before the login is clicked: the login itself sends the stored result, with no
    // further action by the player.
    server.Once("POST", kFinalizar, Json(kRegistado));
    harness.RunFrames(3);
    auto* email = harness.World().Find("inputEmail")->GetComponent<engine::InputField>();
    auto* password = harness.World().Find("inputPassword")->GetComponent<engine::InputField>();
    email->SetText("ana@orbital.pt");
    password->SetText("segredo");
    ASSERT_TRUE(harness.World().Find("btnLogin")->GetComponent<engine::Button>()->Click());
    ASSERT_TRUE(harness.RunUntil([&] { return Scene() == "ResultadosScene2"; }));
    auto sent = server.RequestsTo(kFinalizar);
    // The refused finish and the one after the login. The second pairs the new login token with
    // the old mission token, as the result still belongs to the session it was played in.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].FormField("auth_token"), "auth-novo-77");
    EXPECT_EQ(sent[1].FormField("token_sessao"), kSessao);
    EXPECT_EQ(sent[1].FormField("numero_respostas_certas"), "8");
    EXPECT_FALSE(MissionPersistence::Load(Prefs()).existeResultadoPendente) << "delivered once";
}

TEST_F(MissionPlayTest, TheOfficialEndVoidsTheMissionButNeverInterruptsASubmission) {
    // Ten minutes after the harness clock starts: far enough to play eight questions, and well
    // behind once the clock is moved on by an hour.
    Prefs().SetString("premio_atual_data_termino", "2026-06-01 12:10:00");
    OpenAndGo();
    PlayEight(4);
    ASSERT_EQ(Title(), "Missão Concluída");
    // While the finish travels, the end passing does not replace the screen ...
    ScriptedServer::Reply held = Json(R"({"ok":false})", 503);
    held.hold = true;
    server.Once("POST", kFinalizar, held);
    Press();
    ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 1; }));
    harness.Clock().Advance(3600);
    // The end has passed by now and these frames give the game the chance to act on it, but the
    // summary must stay while the answer is awaited.
    harness.RunFrames(10);
    EXPECT_EQ(Title(), "Missão Concluída");
    server.ReleaseHeld();
    ASSERT_TRUE(harness.RunUntil([&] { return Title() != "Missão Concluída"; }));
    EXPECT_EQ(Title(), "Resultado Pendente");
    // ... and once it has ended, "Missão Terminada" replaces what shows, and "Voltar" opens the
    // results without a server call.
    harness.RunFrames(2);
    EXPECT_EQ(Title(), "Missão Terminada");
    EXPECT_EQ(popup->txtPergunta->GetText(), PerguntaPopupController::kMensagemTerminada);
    // Counts requests to any address, so a cancel or a logout sent by "Voltar" would be noticed
    // too, not just another finish.
    size_t before = server.RequestCount();
    Press();
    EXPECT_EQ(Scene(), "ResultadosScene2");
    EXPECT_EQ(server.RequestCount(), before);
    EXPECT_EQ(Prefs().GetInt(ResultadosContext::kChaveIsProvisorio), 0);
}

TEST_F(MissionPlayTest, AStoredPendingResultTakesTheSceneAndItsRetryLetsTheServerDecide) {
    MissionPendingData record;
    record.existeResultadoPendente = true;
    record.idUsuario = 5;
    record.idPremio = 9;
    // Different from the session token of the fixture, so the form sent later shows whether the
    // retry used the record's token or the current mission's.
    record.tokenSessao = "sess-pendente-1";
    record.dataTerminoRaw = "2026-05-01 00:00:00";  // already past
    record.tempoDecorrido = 95.25f;
    record.pontosAtuais = 123456;
    record.respostasCertas = 6;
    for (int n = 0; n < 8; ++n) {
        record.perguntaIds[size_t(n)] = 200 + n;
        record.respostasDadas[size_t(n)] = "2";
    }
    MissionPersistence::Save(Prefs(), record);
    // The stored text itself, compared after the failed retry: a record written again with any
    // difference in it would be noticed.
    std::string stored = Prefs().GetString(MissionPersistence::kChave);
    // The current prize has ended too: its end says nothing about the stored result.
    Prefs().SetString("premio_atual_data_termino", "2026-05-01 00:00:00");
    Open();
    harness.RunFrames(240);  // eight seconds: long past any countdown
    EXPECT_EQ(Title(), "Resultado Pendente");
    EXPECT_EQ(popup->txtA->GetText(), "Respostas certas: 6");
    EXPECT_EQ(popup->txtB->GetText(), "Pontos: 123456");
    // 95.25 seconds are one minute and 35.25 seconds, shown as 01:35.25.
    EXPECT_EQ(popup->txtC->GetText(), "Tempo total: 01:35.25");
    EXPECT_FALSE(MissionState::Of(harness.Services()).MissaoAtiva);
    EXPECT_FALSE(harness.World().Find("UFO", true)->ActiveInHierarchy());
    EXPECT_FALSE(harness.World().Find("HUD/Countdown", true)->ActiveInHierarchy());

    // A failed retry leaves the record as it was.
    server.Once("POST", kFinalizar, Json("", 502));
    Press();
    ASSERT_TRUE(harness.RunUntil([&] {
        return popup->txtPergunta->GetText() ==
               "Não foi possível enviar o resultado. Será tentado novamente mais tarde.";
    }));
    EXPECT_EQ(Prefs().GetString(MissionPersistence::kChave), stored);
    // Offline: nothing sent.
    harness.Services().reachability.SetOverride(false);
    size_t before = server.RequestsTo(kFinalizar).size();
    Press();
    // Checked right after the press, without waiting: offline, the retry is settled on the device
    // and no answer has to come back.
    EXPECT_EQ(popup->txtPergunta->GetText(),
              "Continua sem ligação à internet. O resultado mantém-se pendente.");
    EXPECT_EQ(server.RequestsTo(kFinalizar).size(), before);
    harness.Services().reachability.SetOverride(std::nullopt);
    // Past the end date it is sent all the same, and the server's yes delivers it.
    server.Once("POST", kFinalizar, Json(kRegistado));
    Press();
    ASSERT_TRUE(harness.RunUntil([&] { return Scene() == "ResultadosScene2"; }));
    // The last request is the delivered one; the failed retry is still in the list before it.
    auto form = server.RequestsTo(kFinalizar).back().form;
    EXPECT_EQ(form[2].second, "sess-pendente-1");
    EXPECT_EQ(form[4].second, "123456");
    EXPECT_EQ(form[5].second, "95.25");
    EXPECT_EQ(form[6].second, "200");
    EXPECT_FALSE(Prefs().HasKey(MissionPersistence::kChave));
    // The record's end date is past, so the ranking opened is the final one even though the result
    // arrived late.
    EXPECT_EQ(Prefs().GetInt(ResultadosContext::kChaveIsProvisorio), 0);
}

TEST_F(MissionPlayTest, LeavingTheAppCancelsTheSessionOnceAndTellsThePlayerOnReturn) {
    Phone();
    ScriptedServer::Reply held =
        Json(R"({"ok":true,"msg":"Sessão cancelada.","missao_paga":true})");
    held.hold = true;
    server.Once("POST", kCancelar, held);
    OpenAndGo();
    // Going to the background and losing focus are posted together, as one departure can raise
    // both. The third event, sent while the cancel is still held, must not start another cancel
    // either.
    harness.World().PostAppEvent(engine::AppEvent::Background);
    harness.World().PostAppEvent(engine::AppEvent::FocusLost);
    ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 1; }));
    harness.World().PostAppEvent(engine::AppEvent::FocusLost);
    harness.RunFrames(5);
    ASSERT_EQ(server.RequestsTo(kCancelar).size(), 1u);
    ScriptedServer::Fields form = {{"auth_token", kAuth},
                                   {"token_sessao", kSessao},
                                   {"motivo", "Missão abandonada ao colocar a app em background."}};
    // The whole form is compared, in order, so an extra field or a changed reason text fails here.
    EXPECT_EQ(server.RequestsTo(kCancelar)[0].form, form);
    server.ReleaseHeld();
    ASSERT_TRUE(harness.RunUntil([&] { return Title() == "Missão Abandonada"; }));
    harness.World().PostAppEvent(engine::AppEvent::Foreground);
    harness.Step();
    EXPECT_TRUE(MissionState::Of(harness.Services()).MissaoTerminada);
    EXPECT_FALSE(MissionState::Of(harness.Services()).MissaoAtiva);
    // A new run reads the session from the store alone.
    EXPECT_FALSE(MissionSessionRuntime().HasActiveSession(Prefs()));
    // No question opens any more.
    auto* nave = harness.World().Find("Nave_Homem");
    // Putting the ship on the UFO is what opens a question in a running mission. The UFO is looked
    // up with inactive objects included because it may be hidden by now.
    nave->GetTransform().SetPosition(harness.World().Find("UFO", true)->GetTransform().Position());
    harness.RunFrames(3);
    EXPECT_EQ(Title(), "Missão Abandonada");
    EXPECT_EQ(popup->btnValidarText->GetText(), "Voltar à Base");
    Press();
    EXPECT_EQ(Scene(), "JogarScene");
}

TEST_F(MissionPlayTest, AMissionAbandonedBeforeTheOfficialEndStillSaysWhyItEnded) {
    Phone();
    // The player stays away past the prize's end: the screen that greets them on return is the
    // abandonment's, whose button leads to the mission list, not the expired mission's.
    Prefs().SetString("premio_atual_data_termino", "2026-06-01 12:10:00");
    server.Once("POST", kCancelar, Json(R"({"ok":true,"msg":"Sessão cancelada."})"));
    OpenAndGo();
    harness.World().PostAppEvent(engine::AppEvent::Background);
    ASSERT_TRUE(harness.RunUntil([&] { return Title() == "Missão Abandonada"; }));
    // The clock goes from shortly after 12:00 to after 13:00, past the end at 12:10, while the app
    // is still in the background.
    harness.Clock().Advance(3600);
    harness.World().PostAppEvent(engine::AppEvent::Foreground);
    harness.RunFrames(5);
    EXPECT_EQ(Title(), "Missão Abandonada");
    EXPECT_EQ(popup->txtPergunta->GetText(), PerguntaPopupController::kMensagemAbandonada);
    Press();
    // The mission list. An expired mission's button would have led to ResultadosScene2 instead, so
    // the scene reached shows which end screen was in force.
    EXPECT_EQ(Scene(), "JogarScene");
}

TEST_F(MissionPlayTest, AnEndScreenRightAfterAnAnswerIsNotCoveredByThatAnswersLine) {
    Phone();
    struct Case {
        const char* name;
        bool leave;  // leaves the app; otherwise the prize's end passes
        const char* title;
    } cases[] = {{"abandoned", true, "Missão Abandonada"},
                 {"official end", false, "Missão Terminada"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row's cancel ends its session, so each row sets one before it opens the scene.
        MissionSessionRuntime::Of(harness.Services()).Set(Prefs(), 5, 9, kSessao);
        // Half an hour ahead of the starting clock. The row that moves the clock by an hour has to
        // come last: a mission opened after it would already be past this end.
        Prefs().SetString("premio_atual_data_termino", "2026-06-01 12:30:00");
        server.Once("POST", kCancelar, Json(R"({"ok":true,"msg":"Sessão cancelada."})"));
        OpenAndGo();
        Reach();
        Answer(false);
        // Without the line showing at this point, the check that it is hidden at the end would
        // prove nothing.
        ASSERT_TRUE(popup->txtFeedback->GetGameObject().ActiveSelf()) << "the answer's line";
        if (c.leave)
            harness.World().PostAppEvent(engine::AppEvent::Background);
        else
            harness.Clock().Advance(3600);
        ASSERT_TRUE(harness.RunUntil([&] { return Title() == c.title; }));
        if (c.leave) harness.World().PostAppEvent(engine::AppEvent::Foreground);
        harness.Step();
        EXPECT_FALSE(popup->txtFeedback->GetGameObject().ActiveSelf());
    }
}

TEST_F(MissionPlayTest, ACancelThatFailsKeepsTheSessionAndTheMissionGoesOn) {
    Phone();
    server.Once("POST", kCancelar, Json("", 500));
    OpenAndGo();
    harness.World().PostAppEvent(engine::AppEvent::FocusLost);
    // Waits for the request to arrive, then a few frames more so that the error answer is handled
    // before the focus comes back.
    ASSERT_TRUE(harness.RunUntil([&] { return server.RequestsTo(kCancelar).size() == 1; }));
    harness.RunFrames(5);
    harness.World().PostAppEvent(engine::AppEvent::FocusGained);
    harness.RunFrames(2);
    EXPECT_TRUE(MissionState::Of(harness.Services()).MissaoAtiva);
    EXPECT_FALSE(MissionState::Of(harness.Services()).MissaoTerminada);
    // A new run reads the session from the store alone.
    EXPECT_TRUE(MissionSessionRuntime().HasActiveSession(Prefs()));
    // The flags alone would not show that the mission can still be played, so the ship is taken to
    // the UFO and the first question must open.
    Reach();
    EXPECT_EQ(Title(), "Pergunta 1 de 8");
}

TEST_F(MissionPlayTest, QuittingMidMissionCancelsTheSessionBeforeTheProcessEnds) {
    server.Once("POST", kCancelar, Json(R"({"ok":true,"msg":"Missão cancelada."})"));
    OpenAndGo();
    harness.Logs().Clear();
    // No phone build here: quitting ends the session on the desktop as well, where losing focus
    // does not.
    harness.World().RequestQuit();
    // The quit is not settled while the cancel is still waiting for its answer, which leaves time
    // for the session to be cleared on the device.
    ASSERT_TRUE(harness.RunUntil([&] { return harness.World().QuitSettled(); }));
    auto sent = server.RequestsTo(kCancelar);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].FormField("motivo"), "Missão abandonada ao fechar a app.");
    EXPECT_TRUE(harness.Logs().Contains(
        "[PerguntaPopupController] Sessão cancelada com sucesso: Missão cancelada."))
        << "the answer arrived within the quit's grace";
    // A new run reads the session from the store alone.
    EXPECT_FALSE(MissionSessionRuntime().HasActiveSession(Prefs()));
}

TEST_F(MissionPlayTest, OnTheDesktopAWindowOutOfFocusKeepsItsMissionAndItsClockRunning) {
    Open();
    // The first frame resets the mission flags. Without it, the wait for GO below could be met by
    // an old value.
    harness.Step();
    // Out of focus from the countdown on: "GO" still comes.
    harness.World().PostAppEvent(engine::AppEvent::FocusLost);
    ASSERT_TRUE(harness.RunUntil([&] { return MissionState::Of(harness.Services()).MissaoAtiva; }));
    EXPECT_TRUE(Shown("ForaDoJogo"));
    EXPECT_EQ(harness.World().Find("txtForaDoJogo")->GetComponent<engine::Text>()->GetText(),
              "Fora do jogo — o tempo continua a contar");
    double antes = hud->tempoDecorrido;
    // Minimised too: the time goes on counting and draining, and nothing is cancelled.
    harness.World().PostAppEvent(engine::AppEvent::Background);
    harness.RunFrames(60);
    // Sixty frames are two seconds of play. The tolerance of 0.05 allows a little more than one
    // frame of difference.
    EXPECT_NEAR(hud->tempoDecorrido - antes, 60 * GameHarness::kFrameDt, 0.05);
    EXPECT_TRUE(server.RequestsTo(kCancelar).empty());
    harness.World().PostAppEvent(engine::AppEvent::Foreground);
    harness.World().PostAppEvent(engine::AppEvent::FocusGained);
    harness.Step();
    EXPECT_FALSE(Shown("ForaDoJogo"));
    EXPECT_TRUE(MissionState::Of(harness.Services()).MissaoAtiva);
    Reach();
    EXPECT_EQ(Title(), "Pergunta 1 de 8");
}

TEST_F(MissionPlayTest, EscapeAsksBeforeAbandoningAndTheClockRunsWhileThePlayerDecides) {
    ScriptedServer::Reply held = Json(R"({"ok":true,"msg":"Sessão cancelada."})");
    held.hold = true;
    // The first abandonment gets an error and the second is held, so one test covers the cancel
    // that fails, the one under way and the one confirmed.
    server.Once("POST", kCancelar, Json("", 500));
    server.Once("POST", kCancelar, held);
    OpenAndGo();
    PressKey(engine::Key::Escape);
    ASSERT_TRUE(Shown("PainelAbandonar"));
    EXPECT_EQ(harness.World().Find("txtAvisoAbandonar")->GetComponent<engine::Text>()->GetText(),
              MissionAbandonPanel::kAviso);
    double antes = hud->tempoDecorrido;
    harness.RunFrames(30);
    // Thirty frames are one second, and 0.9 leaves room for rounding while still ruling out a
    // clock stopped by the panel.
    EXPECT_GT(hud->tempoDecorrido, antes + 0.9) << "no pause to think";
    ASSERT_TRUE(ClickNamed("btnContinuarMissao"));
    EXPECT_FALSE(Shown("PainelAbandonar"));
    EXPECT_TRUE(server.RequestsTo(kCancelar).empty());
    // Escape opens it again and Escape closes it.
    PressKey(engine::Key::Escape);
    EXPECT_TRUE(Shown("PainelAbandonar"));
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(Shown("PainelAbandonar"));

    // The server does not confirm: the panel says so and the mission goes on.
    PressKey(engine::Key::Escape);
    ASSERT_TRUE(ClickNamed("btnAbandonarMissao"));
    ASSERT_TRUE(harness.RunUntil([&] {
        return harness.World().Find("txtAvisoAbandonar")->GetComponent<engine::Text>()->GetText() ==
               MissionAbandonPanel::kFalhou;
    }));
    EXPECT_TRUE(MissionState::Of(harness.Services()).MissaoAtiva);
    // Confirmed this time; a second press while it runs sends nothing more.
    ASSERT_TRUE(ClickNamed("btnAbandonarMissao"));
    ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 1; }));
    ClickNamed("btnAbandonarMissao");
    // Neither button may act while the cancel is under way. If "continue" closed the panel now,
    // the player would be back in a mission the server is about to end.
    ClickNamed("btnContinuarMissao");
    EXPECT_TRUE(Shown("PainelAbandonar"));
    server.ReleaseHeld();
    ASSERT_TRUE(harness.RunUntil([&] { return Title() == "Missão Abandonada"; }));
    auto sent = server.RequestsTo(kCancelar);
    // The failed cancel and the confirmed one; the press made in between added none.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].FormField("motivo"), "Missão abandonada pelo jogador.");
    EXPECT_EQ(popup->txtPergunta->GetText(), PerguntaPopupController::kMensagemAbandonadaJogador);
    EXPECT_FALSE(Shown("PainelAbandonar"));
    EXPECT_FALSE(MissionState::Of(harness.Services()).MissaoAtiva);
    Press();
    EXPECT_EQ(Scene(), "JogarScene");
}

TEST_F(MissionPlayTest, TheCloseButtonMidMissionAsksAndOnlyAConfirmedCloseQuitsAndCancels) {
    server.Once("POST", kCancelar, Json(R"({"ok":true,"msg":"Missão cancelada."})"));
    OpenAndGo();
    Reach();  // a question open under the panel
    // A close is a request the scene may hold back, unlike RequestQuit. During a mission it opens
    // the panel, with a text of its own, and no quit has been asked for yet.
    harness.World().RequestClose();
    harness.Step();
    ASSERT_TRUE(Shown("PainelAbandonar"));
    EXPECT_FALSE(harness.World().QuitRequested());
    EXPECT_EQ(harness.World().Find("txtAvisoAbandonar")->GetComponent<engine::Text>()->GetText(),
              MissionAbandonPanel::kAvisoFechar);
    ASSERT_TRUE(ClickNamed("btnContinuarMissao"));
    // The question under the panel is still the same one and can be answered, so asking about the
    // close changed nothing in the mission.
    EXPECT_EQ(Title(), "Pergunta 1 de 8");
    Answer(true);
    harness.World().RequestClose();
    harness.Step();
    ASSERT_TRUE(ClickNamed("btnAbandonarMissao"));
    // Confirming turns the close into a real quit, and the cancel goes out with the reason for
    // closing the app, not the one for a player who abandons from the Escape panel.
    EXPECT_TRUE(harness.World().QuitRequested());
    ASSERT_TRUE(harness.RunUntil([&] { return harness.World().QuitSettled(); }));
    auto sent = server.RequestsTo(kCancelar);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].FormField("motivo"), "Missão abandonada ao fechar a app.");
}

TEST_F(MissionPlayTest, TheMissionsEndClosesTheAbandonPanelAndTheCloseButtonIsNoLongerItsOwn) {
    OpenAndGo();
    PressKey(engine::Key::Escape);
    ASSERT_TRUE(Shown("PainelAbandonar"));
    // The points run out under the panel (the clock did not stop for it).
    hud->AplicarPenalizacaoTempoFora(3600);
    harness.Step();
    EXPECT_EQ(Title(), "Missão Incompleta");
    EXPECT_FALSE(Shown("PainelAbandonar"));
    // Nothing of the mission's to ask about any more: the close goes on (to the app's exit
    // popup, or straight out here, where the scene has none).
    harness.World().RequestClose();
    // The quit goes through at once: with the mission over, the panel no longer holds a close
    // back, even though the end screen is still showing.
    EXPECT_TRUE(harness.World().QuitRequested());
}

}  // namespace
