// The mission card's state, lines, message table, buttons and the answers to its presses.
#include "game/missions/MissionCardView.h"

#include <cstdint>
#include <cstdlib>

#include "engine/util/DateParse.h"
#include "engine/util/DateText.h"
#include "engine/util/Text.h"
#include "game/net/NetworkFailureText.h"

namespace agente {
namespace {

// Two digits at least ("07", "123").
void AppendNumero(std::string& out, int64_t n) {
    // Digits come out lowest first, so they are buffered and copied back in reverse. The do-while
    // gives zero one digit, which makes "00" with the pad. `n` must not be negative:
    // AppendContagem clamps its seconds at zero and AppendInteiro passes an absolute value.
    if (n < 10) out += '0';
    char digits[24];
    int len = 0;
    do {
        digits[len++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len > 0) out += digits[--len];
}

// A whole number as it is written ("-3", "7", "12"), without allocating.
void AppendInteiro(std::string& out, int64_t n) {
    if (n < 0) out += '-';
    int64_t a = std::llabs(n);
    AppendNumero(out, a);
    // AppendNumero pads a single digit, so the pad is taken out again, second from the end: -3 is
    // first written "-03", then becomes "-3".
    if (a < 10) out.erase(out.size() - 2, 1);
}

// "2 dias 03:04:05", "1 dia 00:00:09", "03:04:05" under a day.
void AppendContagem(std::string& out, engine::LocalDateTime t, engine::LocalDateTime alvo) {
    // Whole seconds are truncated, so the last 999 ms before `alvo` already read 00:00:00. A
    // target in the past is held at zero, which keeps negative numbers out of AppendNumero.
    int64_t ms = alvo.ToMillis() - t.ToMillis();
    int64_t s = ms > 0 ? ms / 1000 : 0;
    // With 183845 s left, the division gives 2 days and the remainders below give 03, 04 and 05:
    // "2 dias 03:04:05".
    if (int64_t dias = s / 86400; dias > 0) {
        AppendInteiro(out, dias);
        out += dias == 1 ? " dia " : " dias ";
    }
    AppendNumero(out, s / 3600 % 24);
    out += ':';
    AppendNumero(out, s / 60 % 60);
    out += ':';
    AppendNumero(out, s % 60);
}

using Resposta = MissionCardView::Resposta;

// The answer keeps only a view of `texto`, so the text must outlive it. Pass a literal or a
// constant, not a temporary string.
Resposta Mensagem(std::string_view texto) {
    return {Resposta::Tipo::Mensagem, texto, TipoConfirmacaoAcao::Nenhuma, false};
}

Resposta Confirmar(TipoConfirmacaoAcao tipo, bool limparMensagem) {
    return {Resposta::Tipo::Confirmar, {}, tipo, limparMensagem};
}

}  // namespace

void MissionCardView::DefinirCores(const engine::Color& vermelha, const engine::Color& amarela,
                                   const engine::Color& verde) {
    // The lines write '#' themselves before these values. A changed colour shows from the next
    // `Atualizar`, which rebuilds the lines.
    hexVermelho_ = vermelha.ToHexRgb();
    hexAmarelo_ = amarela.ToHexRgb();
    hexVerde_ = verde.ToHexRgb();
}

MissionCardView::Estado MissionCardView::DerivarEstado(const PremioModelDTO& p,
                                                       engine::LocalDateTime t) {
    // `Atualizar` uses the other overload with the dates it has just stored, so its state and its
    // countdowns rest on the same two instants.
    return DerivarEstado(p, t, p.GetDataInicio(), p.GetDataTermino());
}

MissionCardView::Estado MissionCardView::DerivarEstado(const PremioModelDTO& p,
                                                       engine::LocalDateTime t,
                                                       engine::LocalDateTime inicio,
                                                       engine::LocalDateTime fim) {
    Estado e;
    // The start instant counts as running and the end instant as finished. An end that precedes
    // the start can set `antesInicio` and `terminada` together, so the order in which callers test
    // the flags matters.
    e.antesInicio = t < inicio;
    e.aDecorrer = !e.antesInicio && t < fim;
    e.terminada = !(t < fim);
    e.gratis = p.EhTreinoGratis();
    // The raw strings are parsed again because the two instants alone don't tell whether reading
    // succeeded. Without this, a fallback value shared by two unreadable dates could pass for a
    // one-day mission and count as cancelled.
    bool datasLidas = engine::ParseLocalDateTime(p.data_inicio).has_value() &&
                      engine::ParseLocalDateTime(p.data_termino).has_value();
    // The server's flag says it outright. Without it, a paid mission short of its minimum whose
    // start and end fall on one day was cancelled (the server moves its end to its start), but
    // only once its start has passed: before it, a one-day mission is still filling up.
    e.cancelada = !e.gratis && (p.CanceladaSemInscritos() ||
                                (p.contador_inscricoes < p.numero_inscricoes && datasLidas &&
                                 !e.antesInicio && inicio.SameDay(fim)));
    return e;
}

std::string MissionCardView::Contagem(engine::LocalDateTime t, engine::LocalDateTime alvo) {
    std::string out;
    AppendContagem(out, t, alvo);
    return out;
}

std::string MissionCardView::TextoTokens(int n) {
    return std::to_string(n) + (n == 1 ? " token" : " tokens");
}

std::string MissionCardView::TextoCusto(const PremioModelDTO& p) {
    // A free training ignores `custo_tokens`. The colours here are fixed, not the ones given to
    // `DefinirCores`.
    if (p.EhTreinoGratis()) return "Custo: <color=#6EE7FF>Grátis</color>";
    return "Custo: <color=#FFD700>" + TextoTokens(p.custo_tokens) + "</color>";
}

std::string MissionCardView::TextoConfirmacao(TipoConfirmacaoAcao tipo, const PremioModelDTO& p,
                                              const Jogador& j, int saldo) {
    if (tipo == TipoConfirmacaoAcao::Inscrever) {
        int custo = p.custo_tokens;
        std::string texto =
            "A inscrição custa " + TextoTokens(custo) + " e tem " + TextoTokens(saldo) + ".";
        // A balance equal to the cost is enough. With a cost of 5 and a balance of 3, the text
        // names both amounts and points to the shop; with 5 and 5 it explains the refund instead.
        if (saldo < custo) return texto + " Faltam-lhe tokens: pode comprá-los na loja.";
        return texto + " Se a missão não reunir o mínimo de inscritos, os tokens são devolvidos.";
    }
    if (p.EhTreinoGratis()) {
        // Until the attempts are loaded, their count is just the default 0, so the question leaves
        // the number out.
        if (!j.tentativasTreinoCarregadas) return "Começar o treino agora?";
        int n = j.tentativasTreinoRestantes;
        return "Começar o treino agora? " +
               std::string(n == 1 ? "Resta 1 tentativa"
                                  : "Restam " + std::to_string(n) + " tentativas") +
               " hoje.";
    }
    return "Começar a missão agora? Só pode jogá-la uma vez: depois de começar, conta como jogada.";
}

void MissionCardView::Atualizar(const PremioModelDTO& p, const Jogador& j,
                                engine::LocalDateTime t) {
    // The order matters: the state is derived from these dates, and the three steps after it read
    // `estado`, the lines also reading the dates.
    dataInicio = p.GetDataInicio();
    dataTermino = p.GetDataTermino();
    estado = DerivarEstado(p, t, dataInicio, dataTermino);
    AtualizarLinhas(p, t);
    AtualizarMensagem(j);
    AtualizarBotoes(j);
}

// The start line says when it starts, then what state it is in; the end line gives the end's
// date, or the time left while it runs.
void MissionCardView::AtualizarLinhas(const PremioModelDTO& p, engine::LocalDateTime t) {
    const Estado& e = estado;
    // Cancellation outranks the clock: a mission the server cancels before its start shows the
    // cancelled state, not a countdown.
    if (e.antesInicio && !e.cancelada) {
        inicio.assign("Começa dentro de: <color=#");
        inicio += hexAmarelo_;
        inicio += '>';
        AppendContagem(inicio, t, dataInicio);
    } else {
        inicio.assign("Estado: <color=#");
        inicio += e.aDecorrer && !e.cancelada ? hexVerde_ : hexVermelho_;
        inicio += e.cancelada   ? ">Missão cancelada."
                  : e.aDecorrer ? ">Missão a decorrer."
                                : ">Missão terminada.";
    }
    inicio += "</color>";

    if (e.aDecorrer && !e.cancelada) {
        fim.assign("Termina dentro de: <color=#");
        fim += hexAmarelo_;
        fim += '>';
        AppendContagem(fim, t, dataTermino);
    } else {
        fim.assign(e.terminada && !e.cancelada ? "Terminou a: <color=#" : "Termina a: <color=#");
        fim += e.antesInicio && !e.cancelada ? hexAmarelo_ : hexVermelho_;
        fim += '>';
        // The minimum date is treated as having no known end, so words replace a meaningless date.
        if (dataTermino == engine::MinLocalDateTime())
            fim += "data desconhecida";
        else
            engine::AppendDateTimePt(fim, dataTermino);
    }
    fim += "</color>";

    inscritos.assign("Inscritos: <color=#");
    // Reaching the minimum is enough for green: 9 of 10 is red, 10 of 10 is green.
    inscritos += p.contador_inscricoes < p.numero_inscricoes ? hexVermelho_ : hexVerde_;
    inscritos += '>';
    AppendInteiro(inscritos, p.contador_inscricoes);
    inscritos += "</color> / <color=#";
    inscritos += hexVerde_;
    inscritos += '>';
    AppendInteiro(inscritos, p.numero_inscricoes);
    inscritos += "</color> mínimo";
}

void MissionCardView::AtualizarMensagem(const Jogador& j) {
    const Estado& e = estado;
    auto show = [&](std::string_view texto, Tom tom) {
        mensagem.assign(texto);
        tomMensagem = tom;
    };
    // The first match wins from here down. A persistent message covers even the loading text, so
    // it hides every other message until it is cleared.
    if (!engine::IsBlank(j.mensagemPersistente)) return show(j.mensagemPersistente, Tom::Vermelho);
    // This must precede the tests on `inscrito` and `jaJogou`: while loading they may still hold
    // their default false, and a signed-up player would be told they missed the sign-up.
    if (!j.estadoCarregado) return show("A carregar estado da missão...", Tom::Vermelho);
    if (e.cancelada) return show(kMsgCancelada, Tom::Vermelho);
    if (e.gratis) {
        if (e.terminada) return show("Treino diário terminado.", Tom::Vermelho);
        if (!j.tentativasTreinoCarregadas)
            return show("A carregar tentativas de hoje...", Tom::Treino);
        // Built in place instead of through `show`, which would need a temporary string for the
        // number.
        mensagem.assign("Tentativas restantes hoje: ");
        AppendInteiro(mensagem, j.tentativasTreinoRestantes);
        tomMensagem = Tom::Treino;
        return;
    }
    if (e.aDecorrer && !j.inscrito) return show(kMsgNaoInscrito, Tom::Vermelho);
    if (e.aDecorrer && j.jaJogou) return show(kMsgJaJogou, Tom::Vermelho);
    if (!e.terminada) {
        if (j.inscrito) return show("*** Inscrito ***", Tom::Vermelho);
        // Nothing is drawn for an empty text, so the colour is left as it was.
        return show("", Tom::Inalterado);
    }
    if (j.inscrito)
        return show(j.jaJogou ? kMsgJaJogou : "Inscrito mas não realizou a missão!", Tom::Vermelho);
    show("Missão terminada.", Tom::Vermelho);
}

void MissionCardView::AtualizarBotoes(const Jogador& j) {
    const Estado& e = estado;
    // A running paid mission the player cannot enter (not signed up, or played already) offers
    // no button that would only lead to a refusal: the message line says why.
    bool semEntrada = !e.gratis && e.aDecorrer && j.estadoCarregado && (!j.inscrito || j.jaJogou);
    // Resets the button to hidden, with no label, so the first branch below has only the
    // confirmation to deal with.
    acao = {};
    if (e.terminada || e.cancelada || semEntrada) {
        // If a paid mission starts while its sign-up question is open, the unsigned player falls
        // under `semEntrada`: the button goes and the question closes in the same refresh.
        fecharConfirmacao = j.confirmacaoAberta;
    } else {
        // Past the instant that changes what can be done, the card shows what can be done now.
        fecharConfirmacao = j.confirmacaoAberta && !ConfirmacaoAindaValida(e, j);
        bool aberta = j.confirmacaoAberta && !fecharConfirmacao;
        // Once signed up for a paid mission, the button stays visible before the start but only as
        // a disabled "Inscrito" label.
        bool pagoAntesInscrito = !e.gratis && e.antesInicio && j.inscrito;
        acao.visivel = true;
        acao.interactable =
            !j.pedidoEntrarEmCurso && j.estadoCarregado && !aberta && !pagoAntesInscrito;
        // A training's label doesn't depend on the start: before it, "Treinar" can be pressed and
        // `AoPremirAcao` answers that it has not begun.
        if (e.gratis)
            acao.rotulo = j.pedidoEntrarEmCurso ? "A entrar..." : "Treinar";
        else if (e.antesInicio)
            acao.rotulo = j.inscrito ? "Inscrito" : "Inscrever";
        else
            acao.rotulo = j.pedidoEntrarEmCurso ? "A entrar..." : "Jogar";
    }
    // Only a running mission has a ranking to show.
    resultados = !e.cancelada && e.aDecorrer;
}

bool MissionCardView::ConfirmacaoAindaValida(const Estado& e, const Jogador& j) {
    if (e.terminada || e.cancelada) return false;
    // Every other pending type is judged by the clock alone. A paid mission already played is
    // handled earlier, by `semEntrada` in `AtualizarBotoes`.
    if (j.confirmacaoPendente == TipoConfirmacaoAcao::Inscrever)
        return !e.gratis && e.antesInicio && !j.inscrito;
    return e.aDecorrer;
}

MissionCardView::Resposta MissionCardView::AoPremirAcao(const Estado& e, const Jogador& j,
                                                        bool semRede) {
    // The card refreshes once a second, so a visible button may lag behind the state. The
    // conditions are therefore tested again here instead of being assumed from the button.
    if (j.pedidoEntrarEmCurso || !j.estadoCarregado) return {};
    if (e.cancelada) return Mensagem(kMsgCancelada);
    if (e.antesInicio) {
        if (e.gratis) return Mensagem("O treino diário ainda não começou.");
        if (j.inscrito) return Mensagem("Já está inscrito.");
        return Confirmar(TipoConfirmacaoAcao::Inscrever, false);
    }
    if (e.terminada) return {};
    // Tested only for a running mission, so a sign-up confirmation can still open without a
    // network.
    if (semRede) return Mensagem(NetworkFailureText::kSemRede);
    if (e.gratis) {
        // Attempts not yet loaded don't block the press; `TextoConfirmacao` then asks without a
        // count.
        if (j.tentativasTreinoCarregadas && j.tentativasTreinoRestantes <= 0)
            return Mensagem("Tentativas esgotadas de hoje.");
        return Confirmar(TipoConfirmacaoAcao::Treinar, true);
    }
    if (!j.inscrito) return Mensagem(kMsgNaoInscrito);
    if (j.jaJogou) return Mensagem(kMsgJaJogou);
    // The persistent message is cleared because it would otherwise keep covering the message line
    // after the question opens.
    return Confirmar(TipoConfirmacaoAcao::Treinar, true);
}

// Cancellation comes first because a cancelled mission still carries its clock flags. Only a
// running mission gets past the three refusals, matching when `resultados` shows the button.
MissionCardView::Resposta MissionCardView::AoPremirResultados(const Estado& e) {
    if (e.cancelada) return Mensagem(kMsgCancelada);
    if (e.terminada) return Mensagem("A missão terminou: já não há resultados provisórios.");
    if (e.antesInicio) return Mensagem("Os resultados provisórios abrem quando a missão começar.");
    return {Resposta::Tipo::AbrirRanking, {}, TipoConfirmacaoAcao::Nenhuma, true};
}

}  // namespace agente
