// The pending result at login: delivered for its own player or a record of player 0 (the ranking
// opens through the results hand-over), kept with a message when offline, when its token cannot
// be read or when the delivery does not settle it, dropped when refused for good, the login
// refused for an answer without a player, and another player's login told whose result it is,
// to wait for that player or to discard it after a confirmation.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/RichText.h"
#include "game/nav/ResultadosContext.h"
#include "game/play/MissionAnswerLog.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/session/ProtectedPreference.h"
#include "game/session/SessionStore.h"
#include "tests/game/account/LoginTestSupport.h"

using namespace agente;
using logintest::kLoginPath;
using logintest::kToken;
using logintest::LoginAnswer;
using sessiontest::Json;
using testsupport::ScriptedServer;

namespace {

constexpr const char* kFinalizarPath = "/api/finalizar_missao.php";
constexpr const char* kSessao = "sess-tok-c41d2f8e";

MissionPendingData Pending(int idUsuario,
                           std::optional<std::string> dataTermino = "2026-06-01 18:00:00") {
    MissionPendingData r;
    r.existeResultadoPendente = true;
    r.idUsuario = idUsuario;
    r.idPremio = 12;
    r.tokenSessao = kSessao;
    r.dataTerminoRaw = std::move(dataTermino);
    r.tempoDecorrido = 95.25f;
    r.pontosAtuais = 123456;
    r.respostasCertas = 6;
    for (int n = 0; n < 7; ++n) {
        r.perguntaIds[n] = 101 + n;
        r.respostasDadas[n] = std::to_string(1 + n % 3);
    }
    r.perguntaIds[7] = -1;  // the last question was never reached
    r.respostasDadas[7] = "";
    return r;
}

class LoginPendingResultTest : public logintest::LoginFixture {
public:
    LoginPendingResultTest() {
        server.On("POST", kFinalizarPath,
                  Json(R"({"ok":true,"msg":"Resultado registado.","id_resultado":31})"));
        harness.Prefs().SetInt("rememberMe", 1);
    }
    // A pending record and the mission session a failed finish leaves behind, on the device: this
    // run has yet to read them.
    void Store(const MissionPendingData& record) {
        MissionPersistence::Save(harness.Prefs(), record);
        MissionSessionRuntime().Set(harness.Prefs(), record.idUsuario, record.idPremio, kSessao);
        MissionSessionRuntime::Of(harness.Services()) = {};
    }
    std::string LogIn() {
        Open();
        Submit("ana@orbital.pt", "segredo");
        return RunAttempt();
    }
};

TEST_F(LoginPendingResultTest, DeliveredForItsPlayerOrForPlayerZero) {
    for (int owner : {5, 0}) {
        SCOPED_TRACE(owner);
        Store(Pending(owner));
        MissionAnswerLog::Of(harness.Services())
            .SetResposta(1, "3");  // whatever the log held is replaced by the record
        harness.Logs().Clear();
        server.Once("POST", kFinalizarPath,
                    sessiontest::Held(R"({"ok":true,"msg":"Resultado registado."})"));
        Open();
        Submit("ana@orbital.pt", "segredo");
        ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 1; }));
        EXPECT_EQ(Feedback()->GetText(), "A tentar atualizar resultado pendente...");
        EXPECT_FALSE(LoginButton()->interactable);
        server.ReleaseHeld();
        EXPECT_EQ(RunAttempt(), "ResultadosScene2");

        auto sent = server.RequestsTo(kFinalizarPath).back();
        ScriptedServer::Fields expected = {{"auth_token", kToken},
                                           {"id_premio", "12"},
                                           {"token_sessao", kSessao},
                                           {"numero_respostas_certas", "6"},
                                           {"numero_pontos_total", "123456"},
                                           {"tempo_total", "95.25"}};
        for (int n = 1; n <= 8; ++n) {
            expected.push_back(
                {"id_pergunta" + std::to_string(n), n < 8 ? std::to_string(100 + n) : "-1"});
            expected.push_back({"resposta_dada" + std::to_string(n),
                                n < 8 ? std::to_string(1 + (n - 1) % 3) : ""});
        }
        EXPECT_EQ(sent.form, expected);
        EXPECT_FALSE(sent.Header("Authorization"));

        // The hand-over: the record's prize and the logged-in player (whom a record kept as
        // player 0 stands for), provisional while the end is ahead.
        EXPECT_EQ(ResultadosContext::Of(harness.Services()).SelectedPremioId, 12);
        EXPECT_EQ(ResultadosContext::Of(harness.Services()).HighlightUserId, 5);
        EXPECT_TRUE(ResultadosContext::Of(harness.Services()).IsProvisorio);
        auto& prefs = harness.Prefs();
        EXPECT_EQ(prefs.GetInt("resultado_selected_premio_id"), 12);
        EXPECT_EQ(prefs.GetInt("resultado_highlight_user_id"), 5);
        EXPECT_EQ(prefs.GetInt("resultado_is_provisorio"), 1);
        // Delivered: nothing of the mission stays, the login does.
        EXPECT_FALSE(prefs.HasKey("mission_pending_data"));
        EXPECT_FALSE(MissionPersistence::Load(harness.Prefs()).existeResultadoPendente);
        // A new run reads the session from the store alone.
        EXPECT_FALSE(MissionSessionRuntime().HasActiveSession(harness.Prefs()));
        EXPECT_FALSE(prefs.HasKey("mission_runtime_token_sessao"));
        EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetPergunta(1), -1);
        EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetResposta(1), "");
        EXPECT_EQ(prefs.GetInt("id_usuario"), 5);
        EXPECT_FALSE(prefs.HasKey("login_success_msg"));
        // The ranking it opens says the result went through.
        EXPECT_EQ(prefs.GetString("resultado_aviso"), "O resultado pendente foi enviado.");

        EXPECT_TRUE(harness.Logs().Contains(
            "[FinalizarMissaoApi] id_premio=12 | token_sessao=[REDACTED] | auth_token=[enviado]"));
        EXPECT_TRUE(
            harness.Logs().Contains("[FinalizarMissaoApi] URL -> " + server.Url(kFinalizarPath)));
        EXPECT_FALSE(harness.Logs().Contains(kSessao));
        EXPECT_FALSE(harness.Logs().Contains(kToken));
    }
}

TEST_F(LoginPendingResultTest, RefusedForALoginWithoutAPlayer) {
    struct Case {
        int owner;
        int loginId;
        const char* message;
    };
    const Case cases[] = {
        {5, 0, "Sessão inválida para atualizar missão pendente."},
        {0, 0, "Sessão inválida para atualizar missão pendente."},
    };
    auto& prefs = harness.Prefs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Store(Pending(c.owner));
        server.Once("POST", kLoginPath, Json(LoginAnswer(c.loginId)));
        EXPECT_EQ(LogIn(), "LoginScene");
        for (auto key : SessionStore::kSessionKeys) EXPECT_FALSE(prefs.HasKey(key)) << key;
        EXPECT_EQ(SessionStore(harness.Prefs()).AuthToken(), "");
        EXPECT_TRUE(MissionPersistence::Load(harness.Prefs()).existeResultadoPendente)
            << "the record stays";
        EXPECT_EQ(prefs.GetString("saved_email"), "ana@orbital.pt")
            << "remembered credentials stay";
        EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), "segredo");
        harness.RunFrames(3);  // the reopened form shows the message
        EXPECT_EQ(Feedback()->GetText(), c.message);
        EXPECT_EQ(Feedback()->color, (engine::Color{1, 0, 0}));
        EXPECT_TRUE(LoginButton()->interactable);
    }
    EXPECT_TRUE(server.RequestsTo(kFinalizarPath).empty());
}

// Player 7 logs in while player 5's result waits. The popup names its owner (a nickname that
// looks like markup shown as written) and its prize; no session is stored while it shows.
// Waiting refuses the login and names the owner; discarding asks first, naming what is lost, and
// "Cancelar" goes back; confirmed, the record goes and player 7 is logged in. Without the popup
// the login is refused as it always was.
TEST_F(LoginPendingResultTest, AnotherPlayersLoginWaitsForTheOwnerOrDiscardsTheResult) {
    const std::string dono = "<color=#FF0000>Ana</color>";
    enum class Path { Wait, CancelThenDiscard, NoPopup };
    auto& prefs = harness.Prefs();
    auto plain = [&](const char* name) {
        auto* t = Widget<engine::Text>(name);
        return t ? engine::RichText::Strip(t->GetText()) : std::string();
    };
    auto popupShown = [&] {
        auto* o = harness.World().Find("PopupPendenteDeOutro", true);
        return o && o->ActiveInHierarchy();
    };
    for (Path path : {Path::Wait, Path::CancelThenDiscard, Path::NoPopup}) {
        SCOPED_TRACE(static_cast<int>(path));
        Store(Pending(5));
        MissionPersistence::GuardarDono(prefs, {dono, "Consola portátil"});
        prefs.SaveOrLog();
        server.Once("POST", kLoginPath, Json(LoginAnswer(7)));
        Open();
        if (path == Path::NoPopup) Manager()->popupPendenteDeOutro = {};
        Submit("rui@orbital.pt", "segredo");
        if (path != Path::NoPopup) {
            ASSERT_TRUE(harness.RunUntil(popupShown));
            EXPECT_EQ(plain("txtTituloPendenteDeOutro"), "Resultado pendente de outro agente");
            std::string text = plain("txtPendenteDeOutro");
            EXPECT_NE(text.find("da missão \"Consola portátil\" de " + dono), std::string::npos)
                << text;
            EXPECT_FALSE(prefs.HasKey("id_usuario")) << "nothing stored while the player chooses";
            EXPECT_EQ(SessionStore(prefs).AuthToken(), "");
            EXPECT_FALSE(LoginButton()->interactable);
        }
        if (path == Path::CancelThenDiscard) {
            Widget<engine::Button>("btnDescartarPendente")->Click();
            harness.RunFrames(1);
            EXPECT_EQ(plain("txtTituloPendenteDeOutro"), "Descartar o resultado?");
            std::string text = plain("txtPendenteDeOutro");
            for (std::string named : {dono, std::string("\"Consola portátil\""),
                                      std::string("6 respostas certas, 123456 pontos"),
                                      std::string("não entra no ranking")})
                EXPECT_NE(text.find(named), std::string::npos) << named << " in " << text;
            EXPECT_EQ(Widget<engine::Button>("btnDescartarPendente")->Label()->GetText(),
                      "Descartar");
            Widget<engine::Button>("btnEsperarPendente")->Click();  // "Cancelar"
            harness.RunFrames(1);
            EXPECT_EQ(plain("txtTituloPendenteDeOutro"), "Resultado pendente de outro agente");
            EXPECT_TRUE(MissionPersistence::Load(prefs).existeResultadoPendente);
            Widget<engine::Button>("btnDescartarPendente")->Click();
            Widget<engine::Button>("btnDescartarPendente")->Click();  // "Descartar"
            EXPECT_EQ(RunAttempt(), "MainMenuScene");
            EXPECT_FALSE(prefs.HasKey(MissionPersistence::kChave));
            EXPECT_FALSE(prefs.HasKey(MissionPersistence::kChaveNicknameDono));
            EXPECT_FALSE(prefs.HasKey("mission_runtime_token_sessao"));
            EXPECT_EQ(prefs.GetInt("id_usuario"), 7);
            EXPECT_EQ(SessionStore(prefs).AuthToken(), kToken);
            continue;
        }
        if (path == Path::Wait) Widget<engine::Button>("btnEsperarPendente")->Click();
        EXPECT_EQ(RunAttempt(), "LoginScene");
        for (auto key : SessionStore::kSessionKeys) EXPECT_FALSE(prefs.HasKey(key)) << key;
        EXPECT_TRUE(MissionPersistence::Load(prefs).existeResultadoPendente) << "the record stays";
        harness.RunFrames(3);  // the reopened form shows the message
        std::string shown = engine::RichText::Strip(Feedback()->GetText());
        EXPECT_EQ(shown.rfind("Enquanto existir o registo de uma missão pendente, não conseguirá "
                              "fazer login.",
                              0),
                  0u)
            << shown;
        EXPECT_NE(shown.find("é de " + dono), std::string::npos) << shown;
        EXPECT_TRUE(LoginButton()->interactable);
    }
    EXPECT_TRUE(server.RequestsTo(kFinalizarPath).empty()) << "only the owner sends it";
}

// Kept with the player told why when the delivery could not settle it; dropped when the
// server refused it for good, the player reading the server's reason.
TEST_F(LoginPendingResultTest, KeptWithAMessageWhenItCannotBeDeliveredAndDroppedWhenRefused) {
    struct Case {
        const char* name;
        std::vector<ScriptedServer::Reply> finalizar;  // none: offline after the login
        const char* message;
        bool kept = true;
        bool tokenLost = false;  // the protected store no longer has the session token
    };
    const Case cases[] = {
        {"offline", {}, "Login efetuado. Sem internet para enviar o resultado pendente."},
        {"the session token cannot be read",
         {},
         "Login efetuado. O resultado pendente continua guardado localmente. O token da sessão",
         true,
         true},
        {"refused for good",
         {Json(R"({"ok":false,"msg":"Sessão de jogo não encontrada.","erro":"SESSAO_JOGO"})")},
         "Login efetuado. O resultado pendente não foi registado: Sessão de jogo não encontrada.",
         false},
        {"refused for good without a message",
         {Json(R"({"ok":false,"msg":"  ","erro":"RESULTADO_INVALIDO"})")},
         "Login efetuado. O resultado pendente não foi aceite pelo servidor.",
         false},
        {"refused, no code",
         {Json(R"({"ok":false,"msg":"Sessão de jogo não encontrada."})")},
         "Login efetuado. O resultado pendente continua guardado localmente. Sessão de jogo não "
         "encontrada."},
        {"status 500 on every try",
         {Json(R"({"ok":true})", 500), Json(R"({"ok":true})", 500), Json(R"({"ok":true})", 500)},
         "Login efetuado. O resultado pendente continua guardado localmente. O servidor do jogo "
         "recusou o pedido. Tente mais tarde. | HTTP=500"},
    };
    auto& prefs = harness.Prefs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(Pending(5));
        if (c.tokenLost)
            ProtectedPreference(prefs).Forget(MissionPersistence::kChaveTokenProtegido);
        size_t sentBefore = server.RequestsTo(kFinalizarPath).size();
        if (!c.finalizar.empty() || c.tokenLost) {
            for (const auto& reply : c.finalizar) server.Once("POST", kFinalizarPath, reply);
            EXPECT_EQ(LogIn(), "MainMenuScene");
        } else {
            // The network goes while the login answer is on its way.
            server.Once("POST", kLoginPath, sessiontest::Held(LoginAnswer(5)));
            Open();
            Submit("ana@orbital.pt", "segredo");
            ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 1; }));
            harness.Services().reachability.SetOverride(false);
            server.ReleaseHeld();
            EXPECT_EQ(RunAttempt(), "MainMenuScene");
            harness.Services().reachability.SetOverride(std::nullopt);
        }
        EXPECT_EQ(server.RequestsTo(kFinalizarPath).size(), sentBefore + c.finalizar.size());
        std::string stored = prefs.GetString("login_success_msg");
        EXPECT_EQ(stored.rfind(c.message, 0), 0u) << stored;
        MissionPendingData kept = MissionPersistence::Load(harness.Prefs());
        EXPECT_EQ(kept.existeResultadoPendente, c.kept);
        if (c.kept) {
            if (!c.tokenLost) {
                EXPECT_EQ(kept.tokenSessao, kSessao);
            }
        } else {
            // The next player can log in: no record blocks the device.
            EXPECT_FALSE(prefs.HasKey(MissionPersistence::kChave));
        }
        EXPECT_EQ(prefs.GetInt("id_usuario"), 5) << "the player is logged in";
        EXPECT_FALSE(prefs.HasKey("resultado_selected_premio_id")) << "no hand-over";
        prefs.DeleteKey("login_success_msg");
    }
}

TEST_F(LoginPendingResultTest, ALostSessionDuringDeliveryEndsInTheForcedLogout) {
    Store(Pending(5));
    server.Once("POST", kFinalizarPath, Json(R"({"ok":false,"msg":"Token inválido."})"));
    EXPECT_EQ(LogIn(), "LoginScene");
    auto& prefs = harness.Prefs();
    EXPECT_EQ(prefs.GetString("login_pending_error_msg"),
              "A sua sessão expirou. Faça login novamente.");
    EXPECT_FALSE(prefs.HasKey("login_success_msg"));
    EXPECT_FALSE(prefs.HasKey("id_usuario"));
    EXPECT_TRUE(MissionPersistence::Load(harness.Prefs()).existeResultadoPendente);
}

}  // namespace
