// The mission card in a world: its lines, colours, the message table and the action button
// against the mission state a scripted server reports, the confirmation across the start and the
// end, a long title, and the provisional results and detail buttons.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/missions/PedidoInicio.h"
#include "game/missions/PremioDetalheContext.h"
#include "game/nav/ResultadosContext.h"
#include "tests/game/missions/MissionsHarness.h"

using agente::MissionCardUI;
using agente::MissionCardView;
using namespace missionstest;

namespace {

// Drives real cards through a scripted server: a test logs in, scripts the state answer, opens the
// list of prizes, waits for the states and then reads the card's texts and buttons. The login, the
// server and the clock come from the shared base, so an answer has to be scripted before the list
// that asks for it is opened.
class MissionCardTest : public MissionsTest {};

// Puts four prizes in one list so that every line form is compared at a single instant: one before
// its start, one running, one cancelled and one free training. The last part moves time past the
// running card's end and expects it to change without a direct refresh.
TEST_F(MissionCardTest, LinesShowTheirColoursAndCountdowns) {
    LogIn();
    server.On("GET", kEstadoPath, Json(Estado(1, false, false)));
    // No custo is given here, yet the cost line below expects 10 tokens: a paid prize is the
    // harness's default, and a training has to set custo to 0. Three sign-ups against a minimum of
    // five do not cancel it, as it has not started and spans several days.
    Prize antes{.id = 1,
                .inicio = "2026-06-03 13:02:03",
                .termino = "2026-06-05 10:00:00",
                .contador = 3,
                .minimo = 5,
                .nome = "Bicicleta"};
    // Ends 30 seconds after the noon set below, which gives the 00:00:30 countdown. Its five
    // sign-ups meet the minimum of five exactly, so the count must be green: the comparison
    // includes equality.
    Prize decorre{.id = 2,
                  .inicio = "2026-06-01 10:00:00",
                  .termino = "2026-06-02 12:00:30",
                  .contador = 5,
                  .minimo = 5};
    // Starts and ends on 2 June with one sign-up of five, and its start at 08:00 has passed by
    // noon. Those facts together make it cancelled, although its end is still eight hours away.
    Prize cancelada{.id = 3,
                    .inicio = "2026-06-02 08:00:00",
                    .termino = "2026-06-02 20:00:00",
                    .contador = 1,
                    .minimo = 5};
    Prize treino{.id = 4, .custo = 0, .nome = "Treino"};
    OpenList({antes, decorre, cancelada, treino});
    // The clock moves with the frames: set it, then refresh the cards at that instant.
    harness.Clock().Set({2026, 6, 2, 12, 0, 0});
    // Refreshing by hand draws the lines at exactly 12:00:00. Running frames instead would move
    // the clock, and the countdowns compared below to the second could be off by one.
    for (int id : {1, 2, 3, 4}) Card(id)->AtualizarUI();
    EXPECT_EQ(Line(1, &MissionCardUI::txtNomePremio), "Bicicleta") << "no internal id";
    EXPECT_EQ(Card(1)->txtNomePremio->color, Card(1)->corMissaoRealTitulo);
    EXPECT_EQ(Card(4)->txtNomePremio->color, Card(4)->corTreinoTitulo);
    EXPECT_EQ(Line(1, &MissionCardUI::txtCusto), "Custo: <color=#FFD700>10 tokens</color>");
    // A cost of zero is shown as a word in its own colour, not as 0 tokens.
    EXPECT_EQ(Line(4, &MissionCardUI::txtCusto), "Custo: <color=#6EE7FF>Grátis</color>");
    // A countdown is labelled as one, a date as a date.
    EXPECT_EQ(Line(1, &MissionCardUI::txtInicio),
              "Começa dentro de: <color=#FFD400>1 dia 01:02:03</color>");
    // While the start is still ahead, the start line has the countdown and the end line a plain
    // date. Once the mission runs it is the end line that counts down, as card 2 shows.
    EXPECT_EQ(Line(1, &MissionCardUI::txtFim),
              "Termina a: <color=#FFD400>05/06/2026 10:00</color>");
    EXPECT_EQ(Line(1, &MissionCardUI::txtInscritos),
              "Inscritos: <color=#FF0000>3</color> / <color=#00FF00>5</color> mínimo");
    EXPECT_EQ(Line(2, &MissionCardUI::txtInicio),
              "Estado: <color=#00FF00>Missão a decorrer.</color>");
    EXPECT_EQ(Line(2, &MissionCardUI::txtFim),
              "Termina dentro de: <color=#FFD400>00:00:30</color>");
    EXPECT_EQ(Line(2, &MissionCardUI::txtInscritos),
              "Inscritos: <color=#00FF00>5</color> / <color=#00FF00>5</color> mínimo");
    EXPECT_EQ(Line(3, &MissionCardUI::txtInicio),
              "Estado: <color=#FF0000>Missão cancelada.</color>");
    // A cancelled mission keeps the wording for an end still to come, since 20:00 has not been
    // reached, but in red. The past form, Terminou a, belongs to a mission that has ended.
    EXPECT_EQ(Line(3, &MissionCardUI::txtFim),
              "Termina a: <color=#FF0000>02/06/2026 20:00</color>");
    EXPECT_FALSE(Card(3)->btnAcao->GetGameObject().ActiveSelf());
    // A training has no sign-ups to count.
    EXPECT_FALSE(Card(4)->txtInscritos->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Card(1)->txtInscritos->GetGameObject().ActiveSelf());

    // The ticks move the countdowns on; past the end the running card ends.
    harness.Clock().Advance(31);
    harness.RunFrames(40);
    EXPECT_EQ(Line(2, &MissionCardUI::txtInicio),
              "Estado: <color=#FF0000>Missão terminada.</color>");
    EXPECT_EQ(Line(2, &MissionCardUI::txtFim),
              "Terminou a: <color=#FF0000>02/06/2026 12:00</color>");
    EXPECT_FALSE(Card(2)->btnAcao->GetGameObject().ActiveSelf());
}

TEST_F(MissionCardTest, TheMessageTableAndTheActionButtonFollowTheState) {
    // One row is a prize, the server's answer and what the card must show for them. For a hidden
    // button the interactable value is not compared, so it is just a filler in those rows.
    struct Case {
        const char* what;
        Prize prize;
        std::string estado;  // the server's answer; empty: the request fails
        const char* mensagem;
        const char* botao;  // nullptr: hidden
        bool interactable;
        bool resultados;  // the provisional results button shows
    };
    // These windows work only with the harness's clock on 2 June 2026 between 10:00 and 14:00: the
    // cancelled prize must have started by then and umDiaAntes must not. Changing the clock's
    // starting time changes the meaning of the rows.
    const Prize antes{.id = 1, .inicio = "2026-06-03 10:00:00", .termino = "2026-06-04 10:00:00"};
    const Prize decorre{.id = 1, .inicio = "2026-06-01 10:00:00", .termino = "2026-06-04 10:00:00"};
    const Prize terminada{
        .id = 1, .inicio = "2026-05-01 10:00:00", .termino = "2026-06-01 10:00:00"};
    // No sign-ups of a minimum of three, on one day, with the start at 10:00 already passed: this
    // is the cancelled case. umDiaAntes below is just as short of its minimum but starts at 14:00,
    // so it still takes sign-ups.
    const Prize cancelada{.id = 1,
                          .inicio = "2026-06-02 10:00:00",
                          .termino = "2026-06-02 20:00:00",
                          .contador = 0,
                          .minimo = 3};
    const Prize umDiaAntes{.id = 1,
                           .inicio = "2026-06-02 14:00:00",
                           .termino = "2026-06-02 20:00:00",
                           .contador = 1,
                           .minimo = 3};
    // The trainings are copies of the paid prizes with the cost set to zero, so a paid row and its
    // free counterpart differ in nothing but the cost.
    Prize treino = decorre;
    treino.custo = 0;
    Prize treinoAcabado = terminada;
    treinoAcabado.custo = 0;
    Prize treinoAntes = antes;
    treinoAntes.custo = 0;
    // In Estado the first flag is the sign-up and the second whether the mission was played; in
    // the training rows the last number is the attempts left. The trainings use false for both
    // flags and still offer Treinar, as a training needs no sign-up.
    const Case cases[] = {
        // No provisional results before the start: there is no ranking yet.
        {"paid before, not signed up", antes, Estado(1, false, false), "", "Inscrever", true,
         false},
        {"paid before, signed up", antes, Estado(1, true, false), "*** Inscrito ***", "Inscrito",
         false, false},
        {"paid running, signed up", decorre, Estado(1, true, false), "*** Inscrito ***", "Jogar",
         true, true},
        // A running mission the player cannot enter offers no button, only the reason.
        {"paid running, not signed up", decorre, Estado(1, false, false),
         "Não se inscreveu antes do início: esta missão já não aceita novos agentes.", nullptr,
         false, true},
        {"paid running, played", decorre, Estado(1, true, true), "Já realizou a missão.", nullptr,
         false, true},
        {"paid ended, played", terminada, Estado(1, true, true), "Já realizou a missão.", nullptr,
         false, false},
        {"paid ended, not played", terminada, Estado(1, true, false),
         "Inscrito mas não realizou a missão!", nullptr, false, false},
        {"paid ended, not signed up", terminada, Estado(1, false, false), "Missão terminada.",
         nullptr, false, false},
        {"paid one day, short of its minimum, before its start: it can still fill", umDiaAntes,
         Estado(1, false, false), "", "Inscrever", true, false},
        {"cancelled", cancelada, Estado(1, true, false),
         "Não houve inscrições suficientes. Tokens devolvidos.", nullptr, false, false},
        {"free with attempts", treino, Estado(1, false, false, 50, true, 3),
         "Tentativas restantes hoje: 3", "Treinar", true, true},
        {"free, state failed", treino, "", "A carregar tentativas de hoje...", "Treinar", true,
         true},
        {"free, before its start", treinoAntes, Estado(1, false, false, 50, true, 3),
         "Tentativas restantes hoje: 3", "Treinar", true, false},
        {"free ended", treinoAcabado, Estado(1, false, false, 50, true, 3),
         "Treino diário terminado.", nullptr, false, false},
    };
    // All rows use prize id 1, so each one logs in, scripts its answer and opens the list again
    // before it looks at the card. An ASSERT that fails in here ends the whole test, and the rows
    // after it are not run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogIn();
        // An empty answer stands for a failed request: status 500 with a body that is not JSON.
        // The training must stay pressable after it, with its message saying that the attempts are
        // still loading.
        if (c.estado.empty())
            server.On("GET", kEstadoPath, Json("<html>", 500));
        else
            server.On("GET", kEstadoPath, Json(c.estado));
        OpenList({c.prize});
        // A failed request has to count as loaded too, otherwise this wait could not succeed for
        // the row whose state fails.
        ASSERT_TRUE(RunUntil([&] { return AllStatesLoaded(); }));
        harness.RunFrames(2);
        MissionCardUI* card = Card(1);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->txtMensagem->GetText(), c.mensagem);
        bool shown = card->btnAcao->GetGameObject().ActiveSelf();
        EXPECT_EQ(shown, c.botao != nullptr);
        // Checking shown as well keeps a wrongly hidden button to one failure, the one just above,
        // instead of adding a misleading difference in its label.
        if (c.botao && shown) {
            EXPECT_EQ(card->btnAcaoText->GetText(), c.botao);
            EXPECT_EQ(card->btnAcao->interactable, c.interactable);
        }
        EXPECT_EQ(card->btnResultados->GetGameObject().ActiveSelf(), c.resultados);
        if (c.resultados) {
            EXPECT_EQ(card->btnResultadosText->GetText(), "Resultados provisórios");
        }
    }
}

TEST_F(MissionCardTest, BeforeTheStateArrivesTheButtonWaitsAndTheMessageSaysSo) {
    LogIn();
    // Held keeps the answer back until ReleaseHeld, which makes the short moment between the
    // request and its answer last long enough to look at.
    server.On("GET", kEstadoPath, Held(Estado(1, false, false)));
    server.On("GET", kPremiosPath, Json(Catalogue({{.id = 1, .inicio = "2026-06-03 10:00:00"}})));
    // The scene is loaded directly and the wait is for the held request. Waiting for the states
    // here, as the other tests do, could not end before the answer is released.
    World().LoadSceneNow("JogarScene");
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    harness.RunFrames(2);
    MissionCardUI* card = Card(1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->txtMensagem->GetText(), "A carregar estado da missão...");
    EXPECT_FALSE(card->btnAcao->interactable);
    // Calls the handler directly, past the disabled button, to show that the handler itself
    // refuses to open a confirmation while the state is unknown. Disabling the button is then not
    // the only guard.
    card->OnClickAcao();
    EXPECT_FALSE(card->confirmacaoAberta);
    server.ReleaseHeld();
    // The card pointer taken before the release is used again here, so the test depends on the
    // answer updating the existing card and not building a new one.
    ASSERT_TRUE(RunUntil([&] { return card->estadoCarregado; }));
    harness.RunFrames(2);
    EXPECT_TRUE(card->btnAcao->interactable);
}

TEST_F(MissionCardTest, ActionClicksGiveTheirMessagesOrOpenThePanel) {
    // A row with a message expects a refusal on the message line; a row with nullptr expects the
    // panel to open for the action in tipo. In the refusal rows tipo is not compared.
    struct Case {
        const char* what;
        Prize prize;
        std::string estado;
        bool internet;
        const char* mensagem;  // nullptr: the panel opens
        agente::TipoConfirmacaoAcao tipo;
        // A start of this device for the prize still waits for its answer (its id kept).
        bool inicioSemResposta = false;
    };
    using agente::TipoConfirmacaoAcao;
    const Prize antes{.id = 1, .inicio = "2026-06-03 10:00:00", .termino = "2026-06-04 10:00:00"};
    const Prize decorre{.id = 1, .inicio = "2026-06-01 10:00:00", .termino = "2026-06-04 10:00:00"};
    Prize treino = decorre;
    treino.custo = 0;
    Prize treinoAntes = antes;
    treinoAntes.custo = 0;
    // The row named played and the last row have the same mission and the same server answer. The
    // kept start id is the one difference between them, and it turns the refusal into a panel that
    // offers the start again.
    const Case cases[] = {
        {"sign up", antes, Estado(1, false, false), true, nullptr, TipoConfirmacaoAcao::Inscrever},
        {"free not started", treinoAntes, Estado(1, false, false, 5, true, 3), true,
         "O treino diário ainda não começou.", TipoConfirmacaoAcao::Nenhuma},
        {"no network", decorre, Estado(1, true, false), false,
         "Sem ligação à internet. Ligue o dispositivo a uma rede e tente novamente.",
         TipoConfirmacaoAcao::Nenhuma},
        {"no attempts", treino, Estado(1, false, false, 5, true, 0), true,
         "Tentativas esgotadas de hoje.", TipoConfirmacaoAcao::Nenhuma},
        {"train", treino, Estado(1, false, false, 5, true, 2), true, nullptr,
         TipoConfirmacaoAcao::Treinar},
        {"too late", decorre, Estado(1, false, false), true,
         "Não se inscreveu antes do início: esta missão já não aceita novos agentes.",
         TipoConfirmacaoAcao::Nenhuma},
        {"played", decorre, Estado(1, true, true), true, "Já realizou a missão.",
         TipoConfirmacaoAcao::Nenhuma},
        {"play", decorre, Estado(1, true, false), true, nullptr, TipoConfirmacaoAcao::Treinar},
        // The server counts the open session its lost answer carried as played; the kept id
        // gets it back, so the card still offers it.
        {"played by the server's count, its start unanswered", decorre, Estado(1, true, true), true,
         nullptr, TipoConfirmacaoAcao::Treinar, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogIn();
        // Clears any kept start id first, so a row has one only if it asks for it. The new id is
        // made after the login, because it reads id_usuario from the preferences, and before the
        // list opens with its card.
        agente::PedidoInicio::Esquecer(Prefs());
        if (c.inicioSemResposta)
            agente::PedidoInicio::ObterOuCriar(Prefs(), Prefs().GetInt("id_usuario"), 1);
        server.On("GET", kEstadoPath, Json(c.estado));
        OpenList({c.prize});
        ASSERT_TRUE(RunUntil([&] { return AllStatesLoaded(); }));
        // The network is taken away only after the states have loaded, so the row tests the press
        // and not the loading. It is put back straight after the press, before an ASSERT further
        // down could leave the test with the network still off.
        harness.Services().reachability.SetOverride(c.internet);
        MissionCardUI* card = Card(1);
        card->OnClickAcao();
        harness.Services().reachability.SetOverride(true);
        // No frames run between the press and these checks, so both the message and the panel must
        // appear within the click itself.
        if (c.mensagem) {
            EXPECT_FALSE(card->confirmacaoAberta);
            EXPECT_EQ(card->txtMensagem->GetText(), c.mensagem);
        } else {
            EXPECT_TRUE(card->confirmacaoAberta);
            EXPECT_TRUE(card->painelConfirmacaoAcao->ActiveSelf());
            EXPECT_EQ(card->confirmacaoPendente, c.tipo);
            EXPECT_FALSE(card->btnAcao->interactable);
            // Cancelling must also reset the pending action to Nenhuma, not just hide the panel,
            // or a later confirmation could still carry the old kind.
            ASSERT_TRUE(card->btnCancelarAcao->Click());
            EXPECT_FALSE(card->painelConfirmacaoAcao->ActiveSelf());
            EXPECT_EQ(card->confirmacaoPendente, TipoConfirmacaoAcao::Nenhuma);
        }
    }
}

TEST_F(MissionCardTest, AnOpenConfirmationClosesWhenTheMissionEnds) {
    LogIn();
    server.On("GET", kEstadoPath, Json(Estado(1, true, false)));
    // The end at 12:00:05 must lie just ahead of the harness's clock: the press below needs a
    // running mission, and the six-second jump after it must pass the end. From noon, that jump
    // gives 12:00:06.
    OpenList({{.id = 1, .inicio = "2026-06-01 10:00:00", .termino = "2026-06-02 12:00:05"}});
    ASSERT_TRUE(RunUntil([&] { return AllStatesLoaded(); }));
    MissionCardUI* card = Card(1);
    card->OnClickAcao();
    ASSERT_TRUE(card->confirmacaoAberta);
    harness.Clock().Advance(6);
    harness.RunFrames(40);
    EXPECT_FALSE(card->confirmacaoAberta);
    EXPECT_FALSE(card->painelConfirmacaoAcao->ActiveSelf());
    EXPECT_FALSE(card->btnAcao->GetGameObject().ActiveSelf());
}

// A sign-up confirmation left open across the start closes at the next tick, and a press that
// beats the tick sends nothing: the server would refuse a sign-up after the start.
TEST_F(MissionCardTest, ASignUpConfirmationOpenAcrossTheStartSendsNothing) {
    // Runs both orders of the same race. Left open, the card has to notice the start at its tick;
    // pressed first, the confirm button has to check the time itself, because the card has not
    // been refreshed yet.
    for (bool pressBeforeTheTick : {false, true}) {
        SCOPED_TRACE(pressBeforeTheTick ? "pressed before the tick" : "left open");
        LogIn();
        server.On("GET", kEstadoPath, Json(Estado(1, false, false)));
        // The sign-up is scripted to succeed, so a request sent by mistake would be answered and
        // recorded, and the check on the requests at the end would find it.
        server.On("POST", kInscreverPath, Json(R"({"ok":true,"msg":"Inscrito."})"));
        // The first round leaves the clock after the start at 12:00:05. Without setting it back to
        // noon, the second round would open on a started mission and its press could not open a
        // sign-up.
        harness.Clock().Set({2026, 6, 2, 12, 0, 0});
        OpenList({{.id = 1, .inicio = "2026-06-02 12:00:05", .termino = "2026-06-04 10:00:00"}});
        ASSERT_TRUE(RunUntil([&] { return AllStatesLoaded(); }));
        MissionCardUI* card = Card(1);
        card->OnClickAcao();
        ASSERT_TRUE(card->confirmacaoAberta);
        ASSERT_EQ(card->confirmacaoPendente, agente::TipoConfirmacaoAcao::Inscrever);
        // Only the clock moves here and no frame runs, so the mission has started while the card
        // still shows the panel from before. The early press needs exactly this gap.
        harness.Clock().Set({2026, 6, 2, 12, 0, 6});
        if (pressBeforeTheTick) {
            ASSERT_TRUE(card->btnConfirmarAcao->Click());
        } else {
            harness.RunFrames(60);
            EXPECT_FALSE(card->confirmacaoAberta);
            EXPECT_FALSE(card->painelConfirmacaoAcao->ActiveSelf());
            // Started without this player: no button, the reason instead.
            EXPECT_FALSE(card->btnAcao->GetGameObject().ActiveSelf());
            EXPECT_EQ(card->txtMensagem->GetText(), MissionCardView::kMsgNaoInscrito);
        }
        // Both paths get these extra frames, so that a panel still closing can finish and a
        // request started late is recorded before the checks.
        harness.RunFrames(10);
        EXPECT_FALSE(card->confirmacaoAberta);
        EXPECT_TRUE(server.RequestsTo(kInscreverPath).empty());
    }
}

// A long prize name stays within the title's box, shrunk and then cut, and neither the lines
// below it nor the card's height move.
TEST_F(MissionCardTest, ALongPrizeNameStaysInTheTitlesBox) {
    LogIn();
    server.On("GET", kEstadoPath, Json(Estado(1, false, false)));
    // A negative value means that no height has been measured yet. The first name sets the
    // reference height and each later name is compared with it.
    float alturaCartao = -1;
    for (const NomeLongo& c : NomesLongos()) {
        SCOPED_TRACE(c.what);
        Prize p{.id = 12};
        p.nome = c.nome;
        OpenList({p});
        MissionCardUI* card = Card(12);
        ASSERT_NE(card, nullptr);
        engine::Text* titulo = card->txtNomePremio.Get();
        // Measures a component's box in canvas coordinates, so that the title, the cost line and
        // the whole card can be compared although they sit in different places of the hierarchy.
        auto caixa = [](engine::Component* c) {
            return engine::RectTransform::Of(c->GetGameObject())->CanvasRect();
        };
        engine::UiRect box = caixa(titulo);
        EXPECT_LE(titulo->PreferredHeight(), box.height + 0.5f) << titulo->GetText();
        // Heights grow upwards, so y is a box's lower edge and y plus height its upper one. With
        // the cost line at y 100 and 30 high, the title's lower edge must be at 129.5 or more; the
        // half unit allows for rounding.
        EXPECT_GE(box.y, caixa(card->txtCusto.Get()).y + caixa(card->txtCusto.Get()).height - 0.5f)
            << "the title's box sits above the cost";
        const std::string inteiro = c.nome;
        const std::string& shown = titulo->GetText();
        // There are three outcomes: whole at size 28, whole at a smaller size, or cut at size 16.
        // A name may be cut only at the smallest size, so shrinking comes before losing text.
        if (c.cabeInteiro) {
            EXPECT_EQ(shown, inteiro);
            EXPECT_EQ(titulo->fontSize, 28);
        } else {
            // Too long for two lines at the largest size: smaller, and cut when even the
            // smallest cannot hold it whole.
            EXPECT_LT(titulo->fontSize, 28);
            if (shown != inteiro) {
                EXPECT_EQ(titulo->fontSize, 16);
                // Must stop the test here: with fewer than three characters size() - 3 would wrap
                // to a huge number and substr would throw.
                ASSERT_GE(shown.size(), 3u);
                EXPECT_EQ(shown.substr(shown.size() - 3), "...");
                // rfind with position 0 looks only at the beginning, so a result of 0 means that
                // the text before the dots is an unchanged start of the full name. Shown as
                // Bicicleta el..., the name must begin with Bicicleta el.
                EXPECT_EQ(inteiro.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
                // Counts bytes, with the three dots included. It catches a title cut far shorter
                // than the box requires, which the height check above would accept.
                EXPECT_GT(shown.size(), 60u) << "the box is used";
            }
        }
        float altura = caixa(card).height;
        if (alturaCartao < 0) alturaCartao = altura;
        EXPECT_FLOAT_EQ(altura, alturaCartao);
    }
}

TEST_F(MissionCardTest, ProvisionalResultsAndDetailButtons) {
    LogIn();
    server.On("GET", kEstadoPath, Json(Estado(1, true, false)));
    const struct {
        Prize prize;
        const char* mensagem;  // nullptr: the ranking opens
    } cases[] = {
        {{.id = 8, .inicio = "2026-06-03 10:00:00", .termino = "2026-06-04 10:00:00"},
         "Os resultados provisórios abrem quando a missão começar."},
        {{.id = 8, .inicio = "2026-05-01 10:00:00", .termino = "2026-06-01 10:00:00"},
         "A missão terminou: já não há resultados provisórios."},
        {{.id = 8, .inicio = "2026-06-01 10:00:00", .termino = "2026-06-04 10:00:00"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prize.inicio);
        OpenList({c.prize});
        MissionCardUI* card = Card(8);
        // The handler is called directly because the results button is hidden before the start and
        // after the end, and its refusals in those two states need testing as well.
        card->OnClickResultados();
        if (c.mensagem) {
            EXPECT_EQ(card->txtMensagem->GetText(), c.mensagem);
            // A refusal must leave the player on this scene, so no scene load may be waiting.
            EXPECT_FALSE(World().LoadPending());
        } else {
            ASSERT_TRUE(WaitScene("ResultadosScene2"));
            // The ranking scene gets its choice through the preferences and the context, so both
            // have to be written before it opens, and both must say that the results are
            // provisional.
            EXPECT_EQ(Prefs().GetInt("resultado_selected_premio_id"), 8);
            EXPECT_EQ(Prefs().GetInt("resultado_highlight_user_id"), -1);
            EXPECT_EQ(Prefs().GetInt("resultado_is_provisorio"), 1);
            EXPECT_TRUE(agente::ResultadosContext::Of(harness.Services()).IsProvisorio);
        }
    }
    // The last row above left for the results scene, so the list is opened again to get a card
    // whose details button can be pressed.
    OpenList({{.id = 8}});
    ASSERT_TRUE(Card(8)->btnDetalhes->Click());
    ASSERT_TRUE(WaitScene("DetalhesPremioScene"));
    EXPECT_EQ(agente::PremioDetalheContext::Of(harness.Services()).SelectedPremioId, 8);
    EXPECT_EQ(Prefs().GetInt("premio_detalhe_id"), 8);
    // The default of -1 tells a stored 0 apart from a key that was not written at all.
    EXPECT_EQ(Prefs().GetInt("premio_detalhe_voltar_resultados", -1), 0);
}

}  // namespace

namespace {

TEST_F(MissionCardTest, ACatalogueWithBrokenDatesShowsItsMissionsAsEnded) {
    LogIn();
    server.On("GET", kEstadoPath, Json(Estado(1, true, false)));
    // Covers three kinds of broken date: a day that does not exist, an empty text and an hour of
    // 25. Prize 2 has no sign-ups of five and a readable start, yet it must read as ended and not
    // as cancelled, because its end cannot be read.
    OpenList({{.id = 1, .inicio = "31/02/2026 10:00", .termino = ""},
              {.id = 2,
               .inicio = "2026-06-01 10:00:00",
               .termino = "2026-06-09 25:00:00",
               .contador = 0,
               .minimo = 5}});
    ASSERT_TRUE(RunUntil([&] { return AllStatesLoaded(); }));
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Line(id, &MissionCardUI::txtInicio),
                  "Estado: <color=#FF0000>Missão terminada.</color>");
        EXPECT_EQ(Line(id, &MissionCardUI::txtFim),
                  "Terminou a: <color=#FF0000>data desconhecida</color>");
        // Both prizes share the answer of a signed-up player who has not played, so the message is
        // the one of an ended mission. Tokens returned would be the wrong message here.
        EXPECT_EQ(Line(id, &MissionCardUI::txtMensagem), "Inscrito mas não realizou a missão!");
        EXPECT_FALSE(Card(id)->btnAcao->GetGameObject().ActiveSelf());
        EXPECT_FALSE(Card(id)->btnResultados->GetGameObject().ActiveSelf());
    }
}

}  // namespace
