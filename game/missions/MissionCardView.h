// What a mission card shows and which actions it offers at one instant, worked out from the prize
// record, the player's state for that mission and the clock, with no world and no widget: the
// state, the start, end and sign-up lines, the message line and its tone, the action and
// provisional-results buttons, the confirmation's question, and what a press of each button does.
// The card (`MissionCardUI`) copies the result into its controls and runs the actions.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/LocalDateTime.h"
#include "engine/math/Color.h"
#include "game/missions/PremioModelDTO.h"
#include "game/missions/TipoConfirmacaoAcao.h"

namespace agente {

class MissionCardView {
public:
    static constexpr const char* kMsgCancelada =
        "Não houve inscrições suficientes. Tokens devolvidos.";
    static constexpr const char* kMsgNaoInscrito =
        "Não se inscreveu antes do início: esta missão já não aceita novos agentes.";
    static constexpr const char* kMsgJaJogou = "Já realizou a missão.";
    static constexpr const char* kRotuloResultados = "Resultados provisórios";

    // The state at one instant.
    struct Estado {
        bool antesInicio = false;
        bool aDecorrer = false;
        bool terminada = false;
        bool gratis = false;
        bool cancelada = false;
    };

    // The player's state for this mission, as the card holds it.
    struct Jogador {
        bool estadoCarregado = false;  // the mission-state request has finished
        bool inscrito = false;
        bool jaJogou = false;
        bool tentativasTreinoCarregadas = false;
        int tentativasTreinoRestantes = 0;
        bool pedidoEntrarEmCurso = false;  // a sign-up or a start is in flight
        TipoConfirmacaoAcao confirmacaoPendente = TipoConfirmacaoAcao::Nenhuma;
        bool confirmacaoAberta = false;
        std::string_view mensagemPersistente;  // replaces the message line while not blank
    };

    // The message line's colour: the card's red, its training colour, or the one it has.
    enum class Tom { Vermelho, Treino, Inalterado };

    struct BotaoAcao {
        bool visivel = false;
        bool interactable = false;
        std::string_view rotulo;
    };

    // What a press leads to.
    struct Resposta {
        enum class Tipo {
            Nada,          // the press is ignored
            Mensagem,      // `mensagem` goes on the message line, and stays
            Confirmar,     // the confirmation opens for `confirmacao`
            AbrirRanking,  // the provisional ranking opens
        };
        Tipo tipo = Tipo::Nada;
        std::string_view mensagem;
        TipoConfirmacaoAcao confirmacao = TipoConfirmacaoAcao::Nenhuma;
        bool limparMensagem = false;  // the persistent message is cleared first
    };

    // The rich-text colours of the lines (the card's template settings).
    void DefinirCores(const engine::Color& vermelha, const engine::Color& amarela,
                      const engine::Color& verde);

    // Works everything below out for `p` and `j` at `t`. The texts reuse their storage, so a
    // refresh allocates nothing once they have grown to their longest.
    void Atualizar(const PremioModelDTO& p, const Jogador& j, engine::LocalDateTime t);

    // Read after `Atualizar`.
    engine::LocalDateTime dataInicio, dataTermino;  // the prize's dates, parsed
    Estado estado;
    std::string inicio;     // "Começa dentro de: …", "Estado: …"
    std::string fim;        // "Termina dentro de: …", "Termina a: …", "Terminou a: …"
    std::string inscritos;  // "Inscritos: N / M mínimo"
    std::string mensagem;
    Tom tomMensagem = Tom::Inalterado;
    BotaoAcao acao;
    // The open confirmation asks about what cannot be done any more: it closes (the action
    // button above is worked out as with it closed).
    bool fecharConfirmacao = false;
    bool resultados = false;  // the provisional results button shows

    // The state of `p` at `t`. Cancelled: a paid mission the server flags with
    // cancelada_sem_inscritos, or, once its start has passed, one short of its minimum whose two
    // readable dates fall on one calendar day.
    static Estado DerivarEstado(const PremioModelDTO& p, engine::LocalDateTime t);
    // What remains from `t` to `alvo`: "hh:mm:ss", with "1 dia " or "N dias " before it from a
    // day on (zero when past).
    static std::string Contagem(engine::LocalDateTime t, engine::LocalDateTime alvo);
    // "1 token", "5 tokens".
    static std::string TextoTokens(int n);
    // "Custo: Grátis" or "Custo: N tokens", coloured.
    static std::string TextoCusto(const PremioModelDTO& p);
    // What the player agrees to: a sign-up's cost against the balance `saldo`, a paid mission's
    // single go, a training's attempts left.
    static std::string TextoConfirmacao(TipoConfirmacaoAcao tipo, const PremioModelDTO& p,
                                        const Jogador& j, int saldo);
    // A confirmation asks about one action: a sign-up only while one is possible (before the
    // start, not signed up), a play or a training only while the mission runs.
    static bool ConfirmacaoAindaValida(const Estado& e, const Jogador& j);
    // The action button. `semRede`: the device has no network.
    static Resposta AoPremirAcao(const Estado& e, const Jogador& j, bool semRede);
    // The provisional results button.
    static Resposta AoPremirResultados(const Estado& e);

private:
    static Estado DerivarEstado(const PremioModelDTO& p, engine::LocalDateTime t,
                                engine::LocalDateTime inicio, engine::LocalDateTime fim);
    void AtualizarLinhas(const PremioModelDTO& p, engine::LocalDateTime t);
    void AtualizarMensagem(const Jogador& j);
    void AtualizarBotoes(const Jogador& j);

    // The defaults are the card's default colours.
    std::string hexVermelho_ = "FF0000", hexAmarelo_ = "FFD400", hexVerde_ = "00FF00";
};

}  // namespace agente
