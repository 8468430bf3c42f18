// The sign-up, mission-state, free-attempts and detail clients on the wire: what each sends with
// and without a stored token, how it logs, its own texts, and the mission state's expired-login
// path that ends the session instead of calling back.
#include <gtest/gtest.h>

#include "game/missions/InscreverMissaoApi.h"
#include "game/missions/MissaoEstadoApi.h"
#include "game/missions/PremioDetalheApi.h"
#include "game/missions/TentativasGratisApi.h"
#include "game/net/ApiResultHolder.h"
#include "tests/game/missions/MissionsHarness.h"
#include "tests/game/missions/PictureSupport.h"

using namespace missionstest;

namespace {

class MissionClientsTest : public MissionsTest {
public:
    // Starts the routine on a fresh requester and steps the world until the holder reports an end.
    // The holder has to be the one whose Callback() went into the routine, or the wait watches
    // something that is never filled. The result is RunUntil's, so callers assert it before
    // reading any field of r.
    template <class T>
    bool Finish(engine::Routine routine, const agente::ApiResultHolder<T>& r) {
        MakeRequester(World())->StartRoutine(std::move(routine));
        return RunUntil([&] { return r.finished; });
    }
};

TEST_F(MissionClientsTest, TheSignUpSendsTheTokenFieldFirstEvenWhenEmptyAndPassesTheFlagOn) {
    for (const char* token : {kToken, ""}) {
        SCOPED_TRACE(token);
        // The second pass overwrites the first one's token with an empty string, so the same
        // checks cover both.
        agente::SessionStore(Prefs()).SetAuthToken(token);
        server.On("POST", kInscreverPath, Json(R"({"ok":false,"msg":"SEM_TOKENS"})"));
        agente::ApiResultHolder<agente::InscreverMissaoResponse> r;
        ASSERT_TRUE(Finish(
            agente::InscreverMissaoApi::Instance(World())->Inscrever(7, 12, r.Callback()), r));
        // A refusal is not a success, yet its parsed answer still reaches the caller beside the
        // message.
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "SEM_TOKENS");
        ASSERT_TRUE(r.answer);
        // The server keeps the requests of both passes; back() is the one just sent.
        auto sent = server.RequestsTo(kInscreverPath).back();
        // With an empty token the form is still two fields long, auth_token="" and then
        // id_premio=12. The token travels in the form alone, so no Authorization header goes with
        // it.
        ASSERT_EQ(sent.form.size(), 2u);
        EXPECT_EQ(sent.form[0], (std::pair<std::string, std::string>{"auth_token", token}));
        EXPECT_EQ(sent.form[1], (std::pair<std::string, std::string>{"id_premio", "12"}));
        EXPECT_FALSE(sent.Header("Authorization"));
    }
    EXPECT_TRUE(harness.Logs().Contains("[InscreverMissaoApi] Resposta -> "));
    EXPECT_FALSE(harness.Logs().Contains(kToken));
}

TEST_F(MissionClientsTest, TheMissionStateSendsTheBearerOnlyWithATokenAndLogsAWordForIt) {
    server.On("GET", kEstadoPath, Json(Estado(12, true, false)));
    // What the log line shows in place of the token: one word when the header goes out, another
    // when it does not.
    const struct {
        const char* token;
        const char* word;
    } cases[] = {{kToken, "[header enviado]"}, {"", "(vazio)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        agente::SessionStore(Prefs()).SetAuthToken(c.token);
        // Emptied on each pass so the line matched below comes from this pass's request.
        harness.Logs().Clear();
        agente::ApiResultHolder<agente::MissaoEstadoResponse> r;
        ASSERT_TRUE(
            Finish(agente::MissaoEstadoApi::Instance(World())->GetEstado(7, 12, r.Callback()), r));
        EXPECT_TRUE(r.Succeeded());
        auto sent = server.RequestsTo(kEstadoPath).back();
        EXPECT_EQ(sent.QueryParam("id_premio"), "12");
        // An empty string starts with its terminator, so this is true only for the pass with a
        // token.
        if (*c.token) {
            EXPECT_EQ(sent.Header("Authorization"), std::string("Bearer ") + kToken);
        } else {
            EXPECT_FALSE(sent.Header("Authorization"));
        }
        EXPECT_TRUE(harness.Logs().Contains(
            std::string("[MissaoEstadoApi] id_premio=12 | auth_token=") + c.word));
        EXPECT_FALSE(harness.Logs().Contains(kToken));
    }
    // A refusal keeps its record for the caller.
    server.On("GET", kEstadoPath,
              Json(R"({"ok":false,"msg":"Prémio inexistente.","inscrito":true})"));
    // The loop's last case left the token empty, so this call goes out without a bearer. The
    // refusal gives ok = false, but inscrito = true from the same body stays readable.
    agente::ApiResultHolder<agente::MissaoEstadoResponse> r;
    ASSERT_TRUE(
        Finish(agente::MissaoEstadoApi::Instance(World())->GetEstado(7, 12, r.Callback()), r));
    EXPECT_FALSE(r.ok);
    ASSERT_TRUE(r.answer);
    EXPECT_TRUE(r.answer->inscrito);
}

TEST_F(MissionClientsTest, AnExpiredLoginOnTheMissionStateEndsTheSessionAndOpensTheLogin) {
    LogIn();
    server.On("GET", kEstadoPath, Json(R"({"ok":false,"msg":"Token inválido ou expirado."})"));
    // Opening the list gives prize 3 a card, and that card's state request meets the refusal
    // above.
    OpenList({{.id = 3, .inicio = "2026-06-03 10:00:00", .termino = "2026-06-04 10:00:00"}});
    ASSERT_TRUE(WaitScene("LoginScene"));
    // The text is left in the preferences, so it outlasts the change of scene.
    EXPECT_EQ(Prefs().GetString("login_pending_error_msg"),
              "A sua sessão expirou. Faça login novamente.");
}

TEST_F(MissionClientsTest, FreeAttemptsNeedATokenAndUseTheirOwnTexts) {
    // A token of blanks counts as none: the client answers by itself and the server sees no
    // request.
    agente::SessionStore(Prefs()).SetAuthToken("  ");
    agente::ApiResultHolder<agente::TentativasGratisApi::TentativasGratisResponse> none;
    auto* api = agente::TentativasGratisApi::GetOrCreateInstance(World());
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(World().Find("TentativasGratisApi", true), &api->GetGameObject());
    ASSERT_TRUE(Finish(api->GetTentativas(1, none.Callback()), none));
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "Sessão inválida.");
    EXPECT_TRUE(server.RequestsTo(kTentativasPath).empty());

    agente::SessionStore(Prefs()).SetAuthToken(kToken);
    // An empty body and a literal null share one text. When both msg and erro are present, msg
    // wins: "Limite." and not "x".
    const struct {
        std::string body;
        const char* message;
    } cases[] = {{"", "Resposta vazia."},
                 {"null", "Resposta vazia."},
                 {R"({"ok":false,"msg":"Limite.","erro":"x"})", "Limite."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server.On("POST", kTentativasPath, Json(c.body));
        agente::ApiResultHolder<agente::TentativasGratisApi::TentativasGratisResponse> r;
        ASSERT_TRUE(Finish(api->GetTentativas(1, r.Callback()), r));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
    }
    server.On("POST", kTentativasPath, Json("<html>"));
    agente::ApiResultHolder<agente::TentativasGratisApi::TentativasGratisResponse> bad;
    ASSERT_TRUE(Finish(api->GetTentativas(1, bad.Callback()), bad));
    // Only the prefix is compared, since what follows it is the description of the parse failure.
    EXPECT_TRUE(bad.message.starts_with("JSON inválido: ")) << bad.message;
    auto sent = server.RequestsTo(kTentativasPath).back();
    // Unlike the sign-up, this form carries no token, just the prize.
    ASSERT_EQ(sent.form.size(), 1u);
    EXPECT_EQ(sent.form[0], (std::pair<std::string, std::string>{"id_premio", "1"}));
}

}  // namespace
