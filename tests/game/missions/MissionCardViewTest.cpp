// The mission card's view model, without a world: the state at each instant (the same-day
// cancellation rule, the exact start and end), the countdown forms, and for each state and
// player the lines, the message and its colour, the buttons and what a press of each does.
#include <gtest/gtest.h>

#include <string>

#include "game/missions/MissionCardView.h"

using agente::MissionCardView;
using agente::PremioModelDTO;
using agente::TipoConfirmacaoAcao;
using engine::LocalDateTime;

namespace {

// Builds a mission record from the values the view model's rules read. The counts come last,
// sign-ups before minimum, so 3, 5 means three of five. The cancellation flag keeps its default,
// and tests that need it set it afterwards.
PremioModelDTO Record(int custo, const char* inicio, const char* termino, int contador,
                      int minimo) {
    PremioModelDTO p;
    p.custo_tokens = custo;
    p.data_inicio = inicio;
    p.data_termino = termino;
    p.contador_inscricoes = contador;
    p.numero_inscricoes = minimo;
    return p;
}

// Checks DerivarEstado alone, the step on which the texts, the buttons and the answers to a press
// are built. A mistake at this level would show in the later tables as many unrelated failures.
TEST(MissionCardState, TheCancellationRuleAndTheExactInstants) {
    // Noon on 2 June is the fixed present for most rows; one row has its own instant to look at
    // the moment just before a start.
    const LocalDateTime t{2026, 6, 2, 12, 0, 0};
    const struct {
        PremioModelDTO p;
        LocalDateTime t;
        // In each row exactly one of the first three is true, while cancelada is separate and can
        // join running or ended. The second row, from 08:00 to 20:00 with three of five, is both
        // running and cancelled at noon.
        bool antes, decorrer, terminada, cancelada;
    } cases[] = {
        // Paid, one day, short of the minimum: still filling up before its start, cancelled
        // once it has passed.
        {Record(10, "2026-06-02 14:00:00", "2026-06-02 20:00:00", 3, 5), t, true, false, false,
         false},
        {Record(10, "2026-06-02 08:00:00", "2026-06-02 20:00:00", 3, 5), t, false, true, false,
         true},
        {Record(10, "2026-06-02 12:00:00", "2026-06-02 12:00:00", 3, 5), t, false, false, true,
         true},
        // The same counts over two days: not cancelled.
        {Record(10, "2026-06-02 14:00:00", "2026-06-03 20:00:00", 3, 5), t, true, false, false,
         false},
        // Minimum reached: not cancelled.
        {Record(10, "2026-06-02 08:00:00", "2026-06-02 20:00:00", 5, 5), t, false, true, false,
         false},
        // Free training is never cancelled, whatever its counts.
        {Record(0, "2026-06-02 08:00:00", "2026-06-02 20:00:00", 0, 5), t, false, true, false,
         false},
        {Record(-5, "2026-06-02 08:00:00", "2026-06-02 20:00:00", 0, 5), t, false, true, false,
         false},
        // An unreadable date never counts for the rule; an unreadable end means ended.
        {Record(10, "2026-06-02 08:00:00", "amanhã", 0, 5), t, false, false, true, false},
        {Record(10, "", "2026-06-02 20:00:00", 0, 5), t, false, true, false, false},
        // The exact start instant runs; the exact end instant has ended.
        {Record(10, "2026-06-02 12:00:00", "2026-06-04 12:00:00", 0, 0), t, false, true, false,
         false},
        {Record(10, "2026-06-01 12:00:00", "2026-06-02 12:00:00", 0, 0), t, false, false, true,
         false},
        {Record(10, "2026-06-02 12:00:00", "2026-06-04 12:00:00", 0, 0),
         LocalDateTime{2026, 6, 2, 11, 59, 59, 999}, true, false, false, false},
    };
    // A start and an end both at noon give ended, not running, so the end is decided first. An
    // empty start counts as already started, and at 11:59:59.999 a start at noon is still ahead,
    // so milliseconds matter.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p.data_inicio + " .. " + c.p.data_termino + " custo " +
                     std::to_string(c.p.custo_tokens));
        MissionCardView::Estado e = MissionCardView::DerivarEstado(c.p, c.t);
        EXPECT_EQ(e.antesInicio, c.antes);
        EXPECT_EQ(e.aDecorrer, c.decorrer);
        EXPECT_EQ(e.terminada, c.terminada);
        EXPECT_EQ(e.cancelada, c.cancelada);
    }
    // The server's flag is trusted at any instant, over any dates; 2 is no cancellation.
    PremioModelDTO flagged = Record(10, "2026-06-03 14:00:00", "2026-06-05 20:00:00", 3, 5);
    // The mission starts tomorrow and spans three days, so the date rule alone would not cancel
    // it. The true expected next can therefore come only from the flag.
    flagged.cancelada_sem_inscritos = 1;
    EXPECT_TRUE(MissionCardView::DerivarEstado(flagged, t).cancelada);
    flagged.cancelada_sem_inscritos = 2;
    EXPECT_FALSE(MissionCardView::DerivarEstado(flagged, t).cancelada);
    PremioModelDTO treino = Record(0, "2026-06-02 08:00:00", "2026-06-02 20:00:00", 0, 5);
    // This training is also short of its minimum on a single day, so both the rule and the flag
    // point to a cancellation, and the zero cost has to win over both.
    treino.cancelada_sem_inscritos = 1;
    EXPECT_FALSE(MissionCardView::DerivarEstado(treino, t).cancelada);
}

// Checks the text of the time left between two instants: days appear only from one full day on,
// with dia or dias to match, and the rest is hours, minutes and seconds.
TEST(MissionCardState, CountdownForms) {
    const LocalDateTime t{2026, 6, 2, 12, 0, 0};
    const struct {
        // Seconds from now to the target. Fractions are dropped and not rounded, so 59.9 gives
        // 00:00:59, and a target already passed gives zeros instead of a negative time.
        double seconds;
        const char* shown;
    } cases[] = {
        {86400 + 2 * 3600 + 3 * 60 + 4, "1 dia 02:03:04"},
        {59.9, "00:00:59"},
        {0, "00:00:00"},
        {-3600, "00:00:00"},
        {123 * 86400.0 + 5, "123 dias 00:00:05"},
        {2 * 86400.0 + 23 * 3600 + 59 * 60 + 59, "2 dias 23:59:59"},
    };
    // The first argument is the present and the second the target; swapped, each positive row
    // would fall to 00:00:00.
    for (const auto& c : cases)
        EXPECT_EQ(MissionCardView::Contagem(t, t.AddSeconds(c.seconds)), c.shown) << c.seconds;
}

// The table every card shows from: each state and player against the lines, the message, the
// buttons and what the action button's press does.
TEST(MissionCardViewTable, StatesAndPlayersGiveTheirTextsAndActions) {
    using Tipo = MissionCardView::Resposta::Tipo;
    using Tom = MissionCardView::Tom;
    const LocalDateTime t{2026, 6, 2, 12, 0, 0};
    // Starts 25 hours, 2 minutes and 3 seconds after noon on 2 June, which the table expects as 1
    // dia 01:02:03. The next record ends 30 seconds after noon and so has a countdown on its end
    // line.
    const PremioModelDTO antes = Record(10, "2026-06-03 13:02:03", "2026-06-05 10:00:00", 3, 5);
    const PremioModelDTO decorre = Record(10, "2026-06-01 10:00:00", "2026-06-02 12:00:30", 5, 5);
    const PremioModelDTO terminada = Record(10, "2026-05-01 10:00:00", "2026-06-01 10:00:00", 5, 5);
    // One sign-up of five on a single day that began at 08:00: cancelled at noon although its end
    // at 20:00 is still to come.
    const PremioModelDTO cancelada = Record(10, "2026-06-02 08:00:00", "2026-06-02 20:00:00", 1, 5);
    const PremioModelDTO treino = Record(0, "2026-06-01 10:00:00", "2026-06-02 12:00:30", 0, 0);
    const PremioModelDTO treinoAntes =
        Record(0, "2026-06-03 10:00:00", "2026-06-04 10:00:00", 0, 0);
    const PremioModelDTO treinoAcabado =
        Record(0, "2026-05-01 10:00:00", "2026-06-01 10:00:00", 0, 0);
    // An empty end makes the mission count as ended, and the end line then has to say that the
    // date is unknown.
    const PremioModelDTO semData = Record(10, "2026-06-01 10:00:00", "", 0, 0);

    // Each player below is a copy of an earlier one with one more fact added, so the order
    // matters: a change to carregado reaches inscrito, and through it jogou, aEntrar and the
    // others made from them.
    MissionCardView::Jogador carregado;
    carregado.estadoCarregado = true;
    MissionCardView::Jogador inscrito = carregado;
    inscrito.inscrito = true;
    MissionCardView::Jogador jogou = inscrito;
    jogou.jaJogou = true;
    MissionCardView::Jogador aEntrar = inscrito;
    aEntrar.pedidoEntrarEmCurso = true;
    // Left at its defaults on purpose: the state has not arrived, so nothing is known about a
    // sign-up or a game played.
    MissionCardView::Jogador aCarregar;
    // Copied from carregado and not from inscrito, because a training is offered without a
    // sign-up. The counters have a loaded flag of their own, so zero attempts can be told from
    // attempts not known yet.
    MissionCardView::Jogador comTentativas = carregado;
    comTentativas.tentativasTreinoCarregadas = true;
    comTentativas.tentativasTreinoRestantes = 3;
    MissionCardView::Jogador semTentativas = comTentativas;
    semTentativas.tentativasTreinoRestantes = 0;
    // An open confirmation takes two fields, that it is open and which action it asks about. The
    // kind matters: at the start a sign-up panel must close, while a play panel on a running
    // mission stays.
    MissionCardView::Jogador inscricaoAberta = carregado;
    inscricaoAberta.confirmacaoAberta = true;
    inscricaoAberta.confirmacaoPendente = TipoConfirmacaoAcao::Inscrever;
    MissionCardView::Jogador jogoAberto = inscrito;
    jogoAberto.confirmacaoAberta = true;
    jogoAberto.confirmacaoPendente = TipoConfirmacaoAcao::Treinar;
    MissionCardView::Jogador recusado = inscrito;
    recusado.mensagemPersistente = "Já está inscrito.";
    // Three spaces are not an empty string, so the message line must look for visible text.
    // Without that the line would be blank where the sign-up note belongs.
    MissionCardView::Jogador mensagemEmBranco = inscrito;
    mensagemEmBranco.mensagemPersistente = "   ";

    // Opening tags only; the expected texts close them with their own ending.
    const std::string kAmarelo = "<color=#FFD400>", kVerde = "<color=#00FF00>",
                      kVermelho = "<color=#FF0000>";
    // The columns follow one pass through the view: the record and the player go in, then come the
    // lines, the message, the action button, the results button, whether a panel closes, and the
    // answer to a press.
    struct Case {
        const char* what;
        PremioModelDTO p;
        MissionCardView::Jogador j;
        std::string inicio, fim;  // empty: not checked
        std::string mensagem;
        // Inalterado goes with an empty message: there is nothing to colour. A training's attempts
        // have their own tone, while its ending uses the red one.
        Tom tom;
        const char* botao;  // nullptr: hidden
        bool interactable;
        bool resultados;
        bool fecha;  // the open confirmation closes
        // The answer to a press is listed even where the button is hidden or disabled, so the
        // rules hold without help from the button. A running mission without a sign-up hides its
        // button and still answers with the reason.
        Tipo premir;
        std::string premirTexto;  // the message, or for Confirmar the kind's name
    };
    // With a panel already open before the start or during a game, the button is not interactable
    // but a press would still answer Confirmar. Blocking a second press is thus the button's task,
    // not that of AoPremirAcao. A training without attempts is the reverse: its button stays
    // pressable so that the press can explain why.
    const Case cases[] = {
        {"paid before its start, not signed up", antes, carregado,
         "Começa dentro de: " + kAmarelo + "1 dia 01:02:03</color>",
         "Termina a: " + kAmarelo + "05/06/2026 10:00</color>", "", Tom::Inalterado, "Inscrever",
         true, false, false, Tipo::Confirmar, "Inscrever"},
        {"paid before its start, signed up", antes, inscrito, "", "", "*** Inscrito ***",
         Tom::Vermelho, "Inscrito", false, false, false, Tipo::Mensagem, "Já está inscrito."},
        {"the state not loaded yet", antes, aCarregar, "", "", "A carregar estado da missão...",
         Tom::Vermelho, "Inscrever", false, false, false, Tipo::Nada, ""},
        {"a sign-up confirmation open before the start", antes, inscricaoAberta, "", "", "",
         Tom::Inalterado, "Inscrever", false, false, false, Tipo::Confirmar, "Inscrever"},
        {"paid running, signed up", decorre, inscrito,
         "Estado: " + kVerde + "Missão a decorrer.</color>",
         "Termina dentro de: " + kAmarelo + "00:00:30</color>", "*** Inscrito ***", Tom::Vermelho,
         "Jogar", true, true, false, Tipo::Confirmar, "Treinar"},
        {"paid running, its start in flight", decorre, aEntrar, "", "", "*** Inscrito ***",
         Tom::Vermelho, "A entrar...", false, true, false, Tipo::Nada, ""},
        {"paid running, a play confirmation open", decorre, jogoAberto, "", "", "*** Inscrito ***",
         Tom::Vermelho, "Jogar", false, true, false, Tipo::Confirmar, "Treinar"},
        // Left open across the start, a sign-up confirmation asks about what cannot be done.
        {"paid running, a sign-up confirmation left open", decorre, inscricaoAberta, "", "",
         MissionCardView::kMsgNaoInscrito, Tom::Vermelho, nullptr, false, true, true,
         Tipo::Mensagem, MissionCardView::kMsgNaoInscrito},
        {"paid running, not signed up", decorre, carregado, "", "",
         MissionCardView::kMsgNaoInscrito, Tom::Vermelho, nullptr, false, true, false,
         Tipo::Mensagem, MissionCardView::kMsgNaoInscrito},
        {"paid running, played", decorre, jogou, "", "", "Já realizou a missão.", Tom::Vermelho,
         nullptr, false, true, false, Tipo::Mensagem, "Já realizou a missão."},
        {"a refusal stays on the message line", decorre, recusado, "", "", "Já está inscrito.",
         Tom::Vermelho, "Jogar", true, true, false, Tipo::Confirmar, "Treinar"},
        {"a blank message is no message", decorre, mensagemEmBranco, "", "", "*** Inscrito ***",
         Tom::Vermelho, "Jogar", true, true, false, Tipo::Confirmar, "Treinar"},
        {"paid ended, played", terminada, jogou,
         "Estado: " + kVermelho + "Missão terminada.</color>",
         "Terminou a: " + kVermelho + "01/06/2026 10:00</color>", "Já realizou a missão.",
         Tom::Vermelho, nullptr, false, false, false, Tipo::Nada, ""},
        {"paid ended, signed up, not played", terminada, inscrito, "", "",
         "Inscrito mas não realizou a missão!", Tom::Vermelho, nullptr, false, false, false,
         Tipo::Nada, ""},
        {"paid ended, not signed up", terminada, carregado, "", "", "Missão terminada.",
         Tom::Vermelho, nullptr, false, false, false, Tipo::Nada, ""},
        {"paid ended, a confirmation left open", terminada, jogoAberto, "", "",
         "Inscrito mas não realizou a missão!", Tom::Vermelho, nullptr, false, false, true,
         Tipo::Nada, ""},
        {"an unreadable end", semData, inscrito,
         "Estado: " + kVermelho + "Missão terminada.</color>",
         "Terminou a: " + kVermelho + "data desconhecida</color>",
         "Inscrito mas não realizou a missão!", Tom::Vermelho, nullptr, false, false, false,
         Tipo::Nada, ""},
        {"cancelled", cancelada, jogoAberto, "Estado: " + kVermelho + "Missão cancelada.</color>",
         "Termina a: " + kVermelho + "02/06/2026 20:00</color>", MissionCardView::kMsgCancelada,
         Tom::Vermelho, nullptr, false, false, true, Tipo::Mensagem,
         MissionCardView::kMsgCancelada},
        {"free with attempts", treino, comTentativas, "", "", "Tentativas restantes hoje: 3",
         Tom::Treino, "Treinar", true, true, false, Tipo::Confirmar, "Treinar"},
        {"free without attempts", treino, semTentativas, "", "", "Tentativas restantes hoje: 0",
         Tom::Treino, "Treinar", true, true, false, Tipo::Mensagem,
         "Tentativas esgotadas de hoje."},
        {"free, its counters not loaded", treino, carregado, "", "",
         "A carregar tentativas de hoje...", Tom::Treino, "Treinar", true, true, false,
         Tipo::Confirmar, "Treinar"},
        // The device's clock put back before the start: the open start closes, and the button
        // is offered as with it closed.
        {"free, a start confirmation open before its start", treinoAntes, jogoAberto, "", "",
         "A carregar tentativas de hoje...", Tom::Treino, "Treinar", true, false, true,
         Tipo::Mensagem, "O treino diário ainda não começou."},
        {"free ended", treinoAcabado, comTentativas, "", "", "Treino diário terminado.",
         Tom::Vermelho, nullptr, false, false, false, Tipo::Nada, ""},
    };
    // Turns the kind of a confirmation into text, so that one column of the table can hold either
    // a message or the expected kind.
    auto nome = [](TipoConfirmacaoAcao k) {
        return k == TipoConfirmacaoAcao::Inscrever ? "Inscrever"
               : k == TipoConfirmacaoAcao::Treinar ? "Treinar"
                                                   : "Nenhuma";
    };
    MissionCardView view;  // one view for every case: nothing carries over
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before the press below, which reads view.estado as derived here from this
        // row's record and instant.
        view.Atualizar(c.p, c.j, t);
        // An empty expectation means that the row leaves this line to others. The message is
        // treated differently: it is compared even when empty, as an empty line is a result there.
        if (!c.inicio.empty()) {
            EXPECT_EQ(view.inicio, c.inicio);
        }
        if (!c.fim.empty()) {
            EXPECT_EQ(view.fim, c.fim);
        }
        EXPECT_EQ(view.mensagem, c.mensagem);
        EXPECT_EQ(view.tomMensagem, c.tom);
        // Visibility is compared for every row, but the label and whether it can be pressed only
        // where a button is expected, since they have no effect on a hidden one.
        EXPECT_EQ(view.acao.visivel, c.botao != nullptr);
        if (c.botao) {
            EXPECT_EQ(view.acao.rotulo, c.botao);
            EXPECT_EQ(view.acao.interactable, c.interactable);
        }
        EXPECT_EQ(view.resultados, c.resultados);
        EXPECT_EQ(view.fecharConfirmacao, c.fecha);
        // The false says that the network is not missing; the test for a missing network passes
        // true.
        MissionCardView::Resposta r = MissionCardView::AoPremirAcao(view.estado, c.j, false);
        EXPECT_EQ(r.tipo, c.premir);
        // A row expecting Nada has no text to compare, so for it the kind of the answer is the
        // whole check.
        if (r.tipo == Tipo::Mensagem) {
            EXPECT_EQ(r.mensagem, c.premirTexto);
        }
        if (r.tipo == Tipo::Confirmar) {
            EXPECT_EQ(nome(r.confirmacao), c.premirTexto);
            // Opening the start's confirmation clears a refusal; a sign-up's leaves it.
            EXPECT_EQ(r.limparMensagem, r.confirmacao == TipoConfirmacaoAcao::Treinar);
        }
    }
}

// The sign-up count is red while it is below the minimum and green from equality on, whatever the
// size of the numbers; the minimum itself stays green.
TEST(MissionCardViewTable, TheSignUpsLineColoursWhatIsMissing) {
    const LocalDateTime t{2026, 6, 2, 12, 0, 0};
    const struct {
        // The last pair shows that a negative count is printed as it is, and in red because -1 is
        // below 0; it is not raised to zero first.
        int contador, minimo;
        const char* shown;
    } cases[] = {
        {3, 5, "Inscritos: <color=#FF0000>3</color> / <color=#00FF00>5</color> mínimo"},
        {5, 5, "Inscritos: <color=#00FF00>5</color> / <color=#00FF00>5</color> mínimo"},
        {120, 12, "Inscritos: <color=#00FF00>120</color> / <color=#00FF00>12</color> mínimo"},
        {-1, 0, "Inscritos: <color=#FF0000>-1</color> / <color=#00FF00>0</color> mínimo"},
    };
    MissionCardView view;
    for (const auto& c : cases) {
        // A default player is enough, as the sign-ups line depends on the record and not on who is
        // looking. The mission spans several days, so low counts do not cancel it.
        view.Atualizar(
            Record(10, "2026-06-01 10:00:00", "2026-06-04 10:00:00", c.contador, c.minimo), {}, t);
        EXPECT_EQ(view.inscritos, c.shown);
    }
    // The card's own colours, as its template sets them.
    view.DefinirCores({0.5f, 0, 0, 1}, {0, 0, 1, 1}, {0, 0.5f, 0, 1});
    // Colours go into the texts when they are built, so this update must follow the change of
    // colours. A channel of 0.5 becomes 127.5 of 255, rounded to 128, which is 80 in hexadecimal:
    // hence 800000 and 008000.
    view.Atualizar(Record(10, "2026-06-03 10:00:00", "2026-06-04 10:00:00", 1, 2), {}, t);
    EXPECT_EQ(view.inscritos,
              "Inscritos: <color=#800000>1</color> / <color=#008000>2</color> mínimo");
    // Blue was the second colour given, the one for countdowns. From noon to 10:00 the next day is
    // 22 hours, less than a full day, so no day count is shown.
    EXPECT_EQ(view.inicio, "Começa dentro de: <color=#0000FF>22:00:00</color>");
}

// Without a network a running mission offers nothing to start; the answer before the start (a
// sign-up) does not need one yet.
TEST(MissionCardViewTable, NoNetworkStopsOnlyAStart) {
    using Tipo = MissionCardView::Resposta::Tipo;
    const LocalDateTime t{2026, 6, 2, 12, 0, 0};
    // Signed up and loaded, so nothing but the missing network can stop the paid mission from
    // starting.
    MissionCardView::Jogador j;
    j.estadoCarregado = true;
    j.inscrito = true;
    auto estado = [&](const PremioModelDTO& p) { return MissionCardView::DerivarEstado(p, t); };
    const PremioModelDTO decorre = Record(10, "2026-06-01 10:00:00", "2026-06-04 10:00:00", 0, 0);
    const PremioModelDTO treino = Record(0, "2026-06-01 10:00:00", "2026-06-04 10:00:00", 0, 0);
    // A paid mission and a training are both tried, since each reaches a start by its own
    // conditions and the network check has to cover both.
    for (const PremioModelDTO& p : {decorre, treino}) {
        MissionCardView::Resposta r = MissionCardView::AoPremirAcao(estado(p), j, true);
        EXPECT_EQ(r.tipo, Tipo::Mensagem);
        EXPECT_EQ(r.mensagem,
                  "Sem ligação à internet. Ligue o dispositivo a uma rede e tente novamente.");
    }
    // Before the start, a signed-up player would be told that the sign-up exists already. Taking
    // the sign-up away leaves the network as the only thing that could still refuse.
    j.inscrito = false;
    MissionCardView::Resposta r = MissionCardView::AoPremirAcao(
        estado(Record(10, "2026-06-03 10:00:00", "2026-06-04 10:00:00", 0, 0)), j, true);
    EXPECT_EQ(r.tipo, Tipo::Confirmar);
    EXPECT_EQ(r.confirmacao, TipoConfirmacaoAcao::Inscrever);
}

TEST(MissionCardViewTable, TheProvisionalResultsOpenOnlyWhileTheMissionRuns) {
    using Tipo = MissionCardView::Resposta::Tipo;
    const LocalDateTime t{2026, 6, 2, 12, 0, 0};
    // Covers the states in turn: before the start, ended, cancelled and running. The third record
    // is within its hours at noon, but with one sign-up of five it is cancelled, and that reason
    // must come before opening the ranking.
    const struct {
        PremioModelDTO p;
        Tipo tipo;
        const char* mensagem;
    } cases[] = {
        {Record(10, "2026-06-03 10:00:00", "2026-06-04 10:00:00", 0, 0), Tipo::Mensagem,
         "Os resultados provisórios abrem quando a missão começar."},
        {Record(10, "2026-05-01 10:00:00", "2026-06-01 10:00:00", 0, 0), Tipo::Mensagem,
         "A missão terminou: já não há resultados provisórios."},
        {Record(10, "2026-06-02 08:00:00", "2026-06-02 20:00:00", 1, 5), Tipo::Mensagem,
         "Não houve inscrições suficientes. Tokens devolvidos."},
        {Record(10, "2026-06-01 10:00:00", "2026-06-04 10:00:00", 0, 0), Tipo::AbrirRanking, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p.data_inicio);
        // Only the mission's state is passed, no player, so the ranking opens for someone who has
        // not signed up too.
        MissionCardView::Resposta r =
            MissionCardView::AoPremirResultados(MissionCardView::DerivarEstado(c.p, t));
        EXPECT_EQ(r.tipo, c.tipo);
        EXPECT_EQ(r.mensagem, c.mensagem);
        // An old message is cleared only when the ranking opens. A refusal needs the message line
        // for its own text.
        EXPECT_EQ(r.limparMensagem, c.tipo == Tipo::AbrirRanking);
    }
}

TEST(MissionCardViewTable, TheConfirmationSaysWhatThePlayerAgreesTo) {
    const PremioModelDTO pago = Record(10, "2026-06-03 10:00:00", "2026-06-04 10:00:00", 0, 0);
    const PremioModelDTO umToken = Record(1, "2026-06-03 10:00:00", "2026-06-04 10:00:00", 0, 0);
    const PremioModelDTO treino = Record(0, "2026-06-01 10:00:00", "2026-06-04 10:00:00", 0, 0);
    // Its attempts are not loaded, so the training question must leave them out instead of naming
    // a number that is not known.
    MissionCardView::Jogador semContas;
    MissionCardView::Jogador uma;
    // The loaded flag has to be set along with the number; the copy below inherits it and changes
    // only the count.
    uma.tentativasTreinoCarregadas = true;
    uma.tentativasTreinoRestantes = 1;
    MissionCardView::Jogador quatro = uma;
    quatro.tentativasTreinoRestantes = 4;
    const struct {
        TipoConfirmacaoAcao tipo;
        PremioModelDTO p;
        MissionCardView::Jogador j;
        // The balance matters to a sign-up only. With 12 tokens for a cost of 10 the text adds the
        // promise of a refund; with 0 for a cost of 1 it says that tokens are lacking and names
        // the shop instead.
        int saldo;
        const char* texto;
    } cases[] = {
        {TipoConfirmacaoAcao::Inscrever, pago, semContas, 12,
         "A inscrição custa 10 tokens e tem 12 tokens. Se a missão não reunir o mínimo de "
         "inscritos, os tokens são devolvidos."},
        {TipoConfirmacaoAcao::Inscrever, umToken, semContas, 0,
         "A inscrição custa 1 token e tem 0 tokens. Faltam-lhe tokens: pode comprá-los na loja."},
        {TipoConfirmacaoAcao::Treinar, pago, semContas, 12,
         "Começar a missão agora? Só pode jogá-la uma vez: depois de começar, conta como jogada."},
        {TipoConfirmacaoAcao::Treinar, treino, semContas, 0, "Começar o treino agora?"},
        {TipoConfirmacaoAcao::Treinar, treino, uma, 0,
         "Começar o treino agora? Resta 1 tentativa hoje."},
        {TipoConfirmacaoAcao::Treinar, treino, quatro, 0,
         "Começar o treino agora? Restam 4 tentativas hoje."},
    };
    // Singular and plural are decided for each number separately: 1 token stands beside 0 tokens
    // in one sentence, and one attempt takes Resta while four take Restam.
    for (const auto& c : cases)
        EXPECT_EQ(MissionCardView::TextoConfirmacao(c.tipo, c.p, c.j, c.saldo), c.texto);
    EXPECT_EQ(MissionCardView::TextoCusto(pago), "Custo: <color=#FFD700>10 tokens</color>");
    // The cost line follows the same singular rule, so a price of one must not read 1 tokens.
    EXPECT_EQ(MissionCardView::TextoCusto(umToken), "Custo: <color=#FFD700>1 token</color>");
    EXPECT_EQ(MissionCardView::TextoCusto(treino), "Custo: <color=#6EE7FF>Grátis</color>");
}

}  // namespace
