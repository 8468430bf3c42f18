// One mission card of the list: the prize's picture, title, cost, start and end lines with their
// countdowns, the sign-ups against the minimum, a message line, and the action button (sign up,
// train, play) behind a confirmation panel, the provisional results and the prize detail. It
// derives its state every second from the prize, the device clock and the player's state that
// the server reports for this mission.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LocalDateTime.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/PremioModelDTO.h"
#include "game/missions/RequestSlots.h"
#include "game/missions/TipoConfirmacaoAcao.h"

namespace agente {

class ImageViewerPopup;
class JogarSceneManager;

class MissionCardUI : public engine::Component {
public:
    using Sprite = std::shared_ptr<const engine::Picture>;

    static constexpr const char* kMsgCancelada =
        "Não houve inscrições suficientes. Tokens devolvidos.";
    static constexpr const char* kMsgNaoInscrito =
        "Não se inscreveu antes do início: esta missão já não aceita novos agentes.";
    static constexpr const char* kRotuloResultados = "Resultados provisórios";
    // How long the card says the balance is short before the token shop opens.
    double esperaAntesDaLojaSegundos = 2.5;

    // "1 token", "5 tokens".
    static std::string TextoTokens(int n);

    // The state at one instant.
    struct Estado {
        bool antesInicio = false;
        bool aDecorrer = false;
        bool terminada = false;
        bool gratis = false;
        bool cancelada = false;
    };

    // Controls (every one may be missing).
    engine::Handle<engine::Image> imgPremio;
    engine::Handle<engine::Text> txtNomePremio;
    engine::Handle<engine::Text> txtInicio;
    engine::Handle<engine::Text> txtFim;
    engine::Handle<engine::Text> txtInscritos;
    engine::Handle<engine::Text> txtMensagem;
    engine::Handle<engine::Text> txtCusto;
    engine::Handle<engine::Button> btnAcao;
    engine::Handle<engine::Text> btnAcaoText;
    engine::Handle<engine::Button> btnDetalhes;
    engine::Handle<engine::Button> btnResultados;
    engine::Handle<engine::Text> btnResultadosText;
    engine::Handle<engine::GameObject> painelConfirmacaoAcao;
    // The panel's question: what the action costs or means, written when the panel opens.
    engine::Handle<engine::Text> txtConfirmacao;
    engine::Handle<engine::Button> btnConfirmarAcao;
    engine::Handle<engine::Button> btnCancelarAcao;
    // Builds the panel and sets the three fields above, when the template leaves it for later.
    std::function<void(MissionCardUI&)> construirPainelConfirmacao;
    engine::Handle<ImageViewerPopup> imageViewerPopup;
    Sprite placeholderImagem;
    // What the card draws, under the card's own object: the list hides it while the card is
    // scrolled out of view (the card keeps its place; its texts stand still until it is back).
    engine::Handle<engine::GameObject> conteudo;
    // Builds what the card draws and sets the controls above (and `conteudo`), when the template
    // leaves it for the moment the card first comes into view.
    std::function<void(MissionCardUI&)> construirConteudo;

    engine::Color corAmarela{1, 0.83f, 0, 1};
    engine::Color corVerde{0, 1, 0, 1};
    engine::Color corVermelha{1, 0, 0, 1};
    engine::Color corTreinoTitulo{0.3f, 0.85f, 1, 1};
    engine::Color corTreinoMensagem{0.55f, 0.9f, 1, 1};
    engine::Color corMissaoRealTitulo{1, 0.83f, 0, 1};

    std::string mensagemPersistente;
    PremioModelDTO* premio = nullptr;
    engine::Handle<JogarSceneManager> jogarSceneManager;
    engine::LocalDateTime dataInicio, dataTermino;
    bool pedidoEntrarEmCurso = false;
    bool estadoCarregado = false;
    bool inscrito = false;
    bool jaJogou = false;
    bool tentativasTreinoCarregadas = false;
    int tentativasTreinoRestantes = 0;
    TipoConfirmacaoAcao confirmacaoPendente = TipoConfirmacaoAcao::Nenhuma;
    bool confirmacaoAberta = false;

    std::array<Sprite, 6> spritesPremio;
    bool loadingImagens = false;

    // Called once by the list right after creating the card. `p` lives in the list's catalogue.
    // With a list, the list runs the card's tick; without one, the card runs its own.
    void Setup(PremioModelDTO* p, JogarSceneManager* manager);

    // Asks the server for the player's state in this mission, holding `vez` (the card's place in
    // the list's queue, given back when the answer is in) until the answer comes. Setup asks at
    // once for a card without a list that queues.
    void PedirEstado(RequestSlots::Ticket vez);

    // The refresh every tick (once a second) runs while the card is in view.
    void AtualizarUI();
    // Shows or hides what the card draws (building it the first time it is shown, and bringing
    // its texts up to date whenever it comes into view).
    void MostrarConteudo(bool visivel);
    // What the card draws is shown (or drawn from the start, without a builder).
    bool ConteudoVisivel() const;
    // The state of `p` at `t`. Cancelled: a paid mission the server flags with
    // cancelada_sem_inscritos, or, once its start has passed, one short of its minimum whose two
    // readable dates fall on one calendar day.
    static Estado DerivarEstado(const PremioModelDTO& p, engine::LocalDateTime t);
    // What remains from `t` to `alvo`: "hh:mm:ss", with "1 dia " or "N dias " before it from a
    // day on (zero when past).
    static std::string Contagem(engine::LocalDateTime t, engine::LocalDateTime alvo);

    void OnClickAcao();
    void OnClickConfirmarAcao();
    void OnClickCancelarAcao();
    void OnClickResultados();
    void OnClickDetalhes();
    void MostrarConfirmacaoAcao(TipoConfirmacaoAcao tipo);
    void EsconderConfirmacaoAcao();

    // Pictures.
    void GarantirPopupViewer();
    void ConfigurarCliqueImagem();
    void MostrarImagemPrincipalOMaisRapidoPossivel();
    // The card's pictures from the cache, downloaded when they are not there; the card keeps
    // the first that loads, and all six only for the viewer (`todas`).
    engine::Routine PrecarregarImagensEmParalelo(bool todas = false);
    // Out of view the card lets its pictures go (the cache keeps them within its budget); back
    // in view it takes them again, downloading what the cache let go.
    void SoltarImagens();
    std::vector<Sprite> ObterSpritesValidos() const;
    void OnClickImagemPremio();
    std::string ResolverUrlImagem(const std::string& caminho) const;

private:
    engine::Routine RotinaEstado(RequestSlots::Ticket vez);
    engine::Routine Ticking();
    engine::Routine InscreverNaMissao();
    engine::Routine IniciarMissaoEREntrar();
    engine::Routine EsperarImagensEAbrir(uint64_t abertura);
    engine::Routine CarregarEAbrir(uint64_t abertura);

    void DarMensagem(std::string texto);
    // Fills the controls from the prize and wires them: at Setup, or once they are built.
    void AplicarControlos();
    // The panel's two buttons run the confirm and cancel actions (their listeners replaced).
    void Ligar(engine::Button* button, void (MissionCardUI::*op)());
    void LigarPainel();
    void AtualizarMensagem(const Estado& e);
    void AtualizarBotaoAcao(const Estado& e);
    bool ConfirmacaoAindaValida(const Estado& e) const;
    void AtualizarBotaoResultados(const Estado& e);
    void MostrarImagem(const Sprite& s);
    void GuardarTokens(int numeroTokens);
    // Sets the label's text only when it changed (a refresh that changes nothing allocates
    // nothing).
    static void Definir(engine::Text* label, const std::string& texto);
    std::string TextoConfirmacao(TipoConfirmacaoAcao tipo) const;
    int Saldo() const;

    std::string hexVermelho_, hexAmarelo_, hexVerde_;
    std::string buf_;  // scratch for the lines, reused every refresh
    uint64_t tickRoutine_ = 0;
};

}  // namespace agente
