// The card's play action: the confirmation, the start call, the session and the current prize
// stored only after the server accepted, "SampleScene"; a refusal keeps everything as it was;
// a result still stored on the device is delivered before any new session opens.
#include <gtest/gtest.h>

#include "game/missions/PremioAtualRuntime.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionSessionRuntime.h"
#include "tests/game/missions/MissionsHarness.h"

using agente::MissionCardUI;
using namespace missionstest;

namespace {

constexpr const char* kIniciarPath = "/api/iniciar_missao.php";
constexpr const char* kFinalizarPath = "/api/finalizar_missao.php";
constexpr const char* kAceite =
    R"({"ok":true,"msg":"Sessão criada.","token_sessao":"SESS-1","id_premio":4,"id_usuario":7})";

class PlayActionTest : public MissionsTest {
public:
    // A free training card with `restantes` attempts left. Its window is the whole of 2 June, the
    // fixture's day, so it is running. It waits for the card's state as well as the card, since
    // the free attempts come with that reply.
    MissionCardUI* OpenTraining(int restantes = 3) {
        LogIn(7, 30);
        server.On("GET", kEstadoPath, Json(Estado(4, false, false, 30, true, restantes)));
        Prize treino{.id = 4,
                     .custo = 0,
                     .inicio = "2026-06-02 00:00:00",
                     .termino = "2026-06-02 23:59:59",
                     .nome = "Treino diário"};
        OpenList({treino});
        EXPECT_TRUE(RunUntil([&] { return AllStatesLoaded(); }));
        return Card(4);
    }
    // The first click asks for the confirmation and the second gives it, so both must succeed for
    // the start to be sent.
    void Play(MissionCardUI* card) {
        ASSERT_TRUE(card->btnAcao->Click());
        ASSERT_TRUE(card->btnConfirmarAcao->Click());
    }
    // Looks at the id alone, as the sign that the current prize has been stored.
    bool PrizeKeysWritten() { return Prefs().HasKey("premio_atual_id"); }
};

TEST_F(PlayActionTest, AnAcceptedStartStoresTheSessionAndThePrizeThenOpensTheGame) {
    MissionCardUI* card = OpenTraining(3);
    // Holding the reply opens a gap between the request and its answer, in which the waiting state
    // can be checked.
    server.On("POST", kIniciarPath, Held(kAceite));
    Play(card);
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    harness.Step();
    EXPECT_EQ(card->btnAcaoText->GetText(), "A entrar...");
    EXPECT_FALSE(card->btnAcao->interactable);
    // The prize must not be stored on the strength of the request alone, or a refusal would leave
    // a prize with no session.
    EXPECT_FALSE(PrizeKeysWritten());  // not before the server said yes
    server.ReleaseHeld();
    ASSERT_TRUE(WaitScene("SampleScene"));
    auto sent = server.RequestsTo(kIniciarPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].FormField("id_premio"), "4");
    // The token itself is kept in the protected store; the runtime reads it back.
    // A new run reads the session from the store alone.
    EXPECT_TRUE(agente::MissionSessionRuntime().HasActiveSession(Prefs()));
    EXPECT_EQ(agente::MissionSessionRuntime::Of(harness.Services()).TokenSessao, "SESS-1");
    EXPECT_EQ(Prefs().GetInt("mission_runtime_id_premio"), 4);
    EXPECT_EQ(Prefs().GetInt("mission_runtime_id_usuario"), 7);
    EXPECT_EQ(Prefs().GetInt("premio_atual_id"), 4);
    EXPECT_EQ(Prefs().GetString("premio_atual_nome"), "Treino diário");
    // The default of -1 tells a stored cost of 0 from a key that is missing.
    EXPECT_EQ(Prefs().GetInt("premio_atual_custo_tokens", -1), 0);
    EXPECT_EQ(Prefs().GetString("premio_atual_data_termino"), "2026-06-02 23:59:59");
}

TEST_F(PlayActionTest, ARefusedStartShowsTheReasonAndStoresNothing) {
    const struct {
        // A null `mensagem` leaves the exact text open and asks only that some message is shown.
        // An empty "msg" from the server must give way to the card's own sentence.
        testsupport::ScriptedServer::Reply reply;
        const char* mensagem;
    } cases[] = {
        {Json(R"({"ok":false,"msg":"Tentativas esgotadas."})"), "Tentativas esgotadas."},
        {Json(R"({"ok":false,"msg":""})"), "Falha ao iniciar missão."},
        {Json("{}", 500), nullptr},  // the frame's text for a server error
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        MissionCardUI* card = OpenTraining(3);
        server.On("POST", kIniciarPath, c.reply);
        // The server remembers the requests of earlier rounds, so the wait needs the count to
        // grow. pedidoEntrarEmCurso alone will not do, as it is also false before the start
        // begins.
        size_t before = server.RequestsTo(kIniciarPath).size();
        Play(card);
        ASSERT_TRUE(RunUntil([&] {
            return server.RequestsTo(kIniciarPath).size() > before && !card->pedidoEntrarEmCurso;
        }));
        harness.Step();
        if (c.mensagem) {
            EXPECT_EQ(card->txtMensagem->GetText(), c.mensagem);
        }
        EXPECT_FALSE(card->txtMensagem->GetText().empty());
        EXPECT_EQ(World().CurrentSceneName(), "JogarScene");
        EXPECT_FALSE(PrizeKeysWritten());
        EXPECT_FALSE(Prefs().HasKey("mission_runtime_token_sessao"));
        // A refused start costs no attempt: the card still shows the three it opened with, and its
        // button can be pressed again.
        EXPECT_EQ(card->tentativasTreinoRestantes, 3);
        EXPECT_TRUE(card->btnAcao->interactable);
    }
}

TEST_F(PlayActionTest, APendingResultIsDeliveredBeforeANewSessionOpens) {
    // The pending result is for prize 2 with its own token, while the card plays prize 4, so the
    // forms sent cannot be mistaken for one another.
    agente::MissionPendingData pendente;
    pendente.existeResultadoPendente = true;
    pendente.idUsuario = 7;
    pendente.idPremio = 2;
    pendente.tokenSessao = "SESS-ANTIGA";
    pendente.respostasCertas = 5;
    pendente.pontosAtuais = 300;
    pendente.tempoDecorrido = 80;

    // The delivery fails: the result stays and no session is opened.
    MissionCardUI* card = OpenTraining(3);
    // Saved once the list is open, so the record is there for the play action to find but was not
    // while the list loaded.
    agente::MissionPersistence::Save(Prefs(), pendente);
    server.On("POST", kFinalizarPath, Json("{}", 503));
    // The start would be accepted if it were sent, so the absence of any request to it shows that
    // the failed delivery held it back.
    server.On("POST", kIniciarPath, Json(kAceite));
    Play(card);
    // The first wait sees the delivery begin and the second sees the whole attempt end, retries
    // included.
    ASSERT_TRUE(RunUntil([&] { return !server.RequestsTo(kFinalizarPath).empty(); }));
    ASSERT_TRUE(RunUntil([&] { return !card->pedidoEntrarEmCurso; }));
    harness.Step();
    EXPECT_TRUE(server.RequestsTo(kIniciarPath).empty());
    EXPECT_EQ(card->txtMensagem->GetText(),
              "Existe um resultado pendente por enviar e o servidor do jogo ainda não o recebeu. "
              "Tente de novo daqui a pouco.");
    EXPECT_TRUE(agente::MissionPersistence::Load(Prefs()).existeResultadoPendente);
    EXPECT_EQ(World().CurrentSceneName(), "JogarScene");

    // Delivered: the record goes, then the start follows.
    server.On("POST", kFinalizarPath, Json(R"({"ok":true,"msg":"Resultado registado."})"));
    card->mensagemPersistente.clear();
    Play(card);
    ASSERT_TRUE(WaitScene("SampleScene"));
    auto finish = server.RequestsTo(kFinalizarPath);
    ASSERT_EQ(finish.size(), 4u) << "three tries of the first delivery, one of the second";
    // Index 3 is the fourth request, the delivery of the second round, after the three failed
    // tries at 0 to 2.
    EXPECT_EQ(finish[3].FormField("token_sessao"), "SESS-ANTIGA");
    EXPECT_EQ(finish[3].FormField("id_premio"), "2");
    EXPECT_EQ(server.RequestsTo(kIniciarPath).size(), 1u);
    EXPECT_FALSE(agente::MissionPersistence::Load(Prefs()).existeResultadoPendente);
    agente::MissionSessionRuntime lida;  // a new run's, read from the store alone
    lida.EnsureLoaded(Prefs());
    EXPECT_EQ(lida.TokenSessao, "SESS-1");
    // The finish came before the start.
    auto all = server.Requests();
    // The loop keeps the last position of each path, so the delivery that succeeded is compared
    // with the single start. Both begin at 0, so a start that was not found fails the check.
    size_t finishAt = 0, startAt = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].path == kFinalizarPath) finishAt = i;
        if (all[i].path == kIniciarPath) startAt = i;
    }
    EXPECT_LT(finishAt, startAt);
}

}  // namespace
