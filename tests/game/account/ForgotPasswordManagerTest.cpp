// The password-recovery scene against a scripted loopback server: the local checks, the trimmed
// email as the only form field, every answer shown as it came (a blank one blank), and the
// transport's own text when the server cannot be reached.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/account/ForgotPasswordApi.h"
#include "game/scenes/GameScenes.h"
#include "tests/game/account/SessionTestSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedServer.h"

using namespace agente;
using sessiontest::Json;
using testsupport::GameHarness;
using testsupport::ScriptedServer;

namespace {

// The tests drive the recovery scene as a player would, typing into the field and pressing
// buttons, then read the feedback label, the server's recorded requests and the log. The fixture
// loads the scene with its API object in place, and each test scripts the server's reply before
// sending. Send returns only when the feedback has changed from the waiting text, so assertions
// after it see the final answer.
constexpr const char* kPath = "/api/forgot_password_request.php";

class ForgotPasswordManagerTest : public ::testing::Test {
protected:
    ForgotPasswordManagerTest() : harness(server.BaseUrl()) {
        RegisterGameScenes(harness.World());
        // The object is created before the scene loads and is still there afterwards, which lets a
        // test look it up, redirect it or destroy it.
        harness.World().CreateObject("ForgotPasswordApi")->AddComponent<ForgotPasswordApi>();
        harness.World().LoadSceneNow("ForgotPasswordScene");
        harness.Step();
    }

    std::string Feedback() {
        return harness.World().Find("txtFeedback")->GetComponent<engine::Text>()->GetText();
    }
    // Replaces whatever the field held, so loops can call it repeatedly; an empty text leaves the
    // field blank. A failed ASSERT here leaves only this helper, and the calling test carries on.
    void Type(const std::string& text) {
        auto* f = harness.World().Find("inputEmail")->GetComponent<engine::InputField>();
        ASSERT_TRUE(f->Activate());
        f->SelectAll();
        f->Backspace();
        f->TypeText(text);
        f->Deactivate();
    }
    void Click(const char* name) {
        ASSERT_TRUE(harness.World().Find(name)->GetComponent<engine::Button>()->Click()) << name;
    }
    // Sends and waits until the feedback leaves the waiting text.
    void Send() {
        Click("btnEnviar");
        // The waiting text is expected straight after the click, with no frame run in between. A
        // blank answer also ends the wait below, because it differs from this text.
        ASSERT_EQ(Feedback(), "A enviar pedido de recuperação...");
        ASSERT_TRUE(
            harness.RunUntil([&] { return Feedback() != "A enviar pedido de recuperação..."; }));
    }

    // Declared before the harness because the harness is built from its BaseUrl; destruction runs
    // in reverse, so the server outlives the harness.
    ScriptedServer server;
    GameHarness harness;
};

TEST_F(ForgotPasswordManagerTest, LocalChecksStopBeforeAnyRequest) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    // Whitespace alone counts as empty. The other addresses each break one thing: no dot after the
    // @, a second @, a space inside.
    for (Case c :
         {Case{"", "O email é obrigatório."}, Case{" \t ", "O email é obrigatório."},
          Case{"agente@exemplo", "Email inválido."}, Case{"agente@@exemplo.pt", "Email inválido."},
          Case{"um agente@exemplo.pt", "Email inválido."}}) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        Click("btnEnviar");
        EXPECT_EQ(Feedback(), c.expected);
    }
    // With the API object gone, even a valid address stops locally, with an error of its own.
    harness.World().Destroy(harness.World().Find("ForgotPasswordApi"));
    Type("agente@exemplo.pt");
    Click("btnEnviar");
    EXPECT_EQ(Feedback(), "Erro: ForgotPasswordApi não encontrado.");
    // A few frames give a request sent by mistake time to reach the server before the count is
    // read.
    harness.RunFrames(5);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(ForgotPasswordManagerTest, TheTrimmedEmailIsTheOnlyFieldSent) {
    server.On("POST", kPath, Json(R"({"ok":true,"msg":"Verifique o seu email."})"));
    Type("  agente@exemplo.pt \t");
    Send();
    auto sent = server.RequestsTo(kPath);
    ASSERT_EQ(sent.size(), 1u);
    // Comparing the whole field list, not just the email entry, makes an extra field fail the test
    // too.
    EXPECT_EQ(sent[0].form, (ScriptedServer::Fields{{"email", "agente@exemplo.pt"}}));
    EXPECT_EQ(Feedback(), "Verifique o seu email.");
    // The body is logged by its length only.
    EXPECT_TRUE(harness.Logs().Contains(
        "[ForgotPasswordApi] Resposta -> " +
        std::to_string(std::string_view(R"({"ok":true,"msg":"Verifique o seu email."})").size()) +
        " bytes"));
}

TEST_F(ForgotPasswordManagerTest, EveryAnswerIsShownAsItCame) {
    struct Case {
        const char* name;
        ScriptedServer::Reply reply;
        std::string expected;
        engine::Color color;  // successes green, refusals and failures in the error colour
    };
    // The status 500 case carries an ok body on purpose: the status decides, and the body's
    // message is not shown.
    const std::vector<Case> cases = {
        {"accepted with a blank message", Json(R"({"ok":true,"msg":""})"), "",
         engine::Color::Green()},
        {"accepted without a message", Json(R"({"ok":true})"), "", engine::Color::Green()},
        {"refused in the server's words", Json(R"({"ok":false,"msg":"Conta por confirmar."})"),
         "Conta por confirmar.", engine::Color::Red()},
        {"status 500", Json(R"({"ok":true,"msg":"lido"})", 500),
         "O servidor do jogo recusou o pedido. Tente mais tarde.", engine::Color::Red()},
        {"empty body", Json(""), "Resposta inválida.", engine::Color::Red()},
    };
    // Typed once for all cases: the address has to stay in the field after each answer, or the
    // next Send would meet the empty-email check instead of the waiting text.
    Type("agente@exemplo.pt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Once("POST", kPath, c.reply);
        Send();
        EXPECT_EQ(Feedback(), c.expected);
        auto* label = harness.World().Find("txtFeedback")->GetComponent<engine::Text>();
        EXPECT_EQ(label->color, c.color);
    }
    server.Once("POST", kPath, Json("<html>404</html>"));
    Send();
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the parser's own detail open.
    EXPECT_EQ(Feedback().rfind("Erro a interpretar JSON: ", 0), 0u) << Feedback();
}

TEST_F(ForgotPasswordManagerTest, AnUnreachableServerIsToldInPortugueseAndDetailedInTheLog) {
    std::string closedUrl;
    {
        // This server lives only to the end of the block, so its URL then names a port where it
        // has stopped listening and the connection is refused.
        ScriptedServer gone;
        closedUrl = gone.Url(kPath);
    }
    ForgotPasswordApi::Instance(harness.World())->forgotPasswordUrl = closedUrl;
    Type("agente@exemplo.pt");
    Send();
    EXPECT_EQ(Feedback(),
              "Não foi possível contactar o servidor do jogo. Pode estar parado; tente novamente "
              "daqui a pouco.");
    EXPECT_TRUE(harness.Logs().Contains("Couldn't connect to server"));
}

TEST_F(ForgotPasswordManagerTest, EveryPressSendsAndBackOpensTheLogin) {
    ScriptedServer::Reply held = Json(R"({"ok":true,"msg":"ok"})");
    // Held replies keep both requests pending, so a count of 2 shows that the second press was
    // sent while the first was still unanswered.
    held.hold = true;
    server.On("POST", kPath, held);
    Type("agente@exemplo.pt");
    Click("btnEnviar");
    Click("btnEnviar");
    ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 2; }));
    // Leaving must work with both requests still open; their answers are released only once the
    // login scene is current.
    Click("btnVoltar");
    ASSERT_TRUE(
        harness.RunUntil([&] { return harness.World().CurrentSceneName() == "LoginScene"; }));
    server.ReleaseHeld();
}

}  // namespace
