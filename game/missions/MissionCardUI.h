// One mission card of the list: the prize's title and cost, the start and end lines with their
// countdowns, the sign-ups against the minimum, a message line, and the action button (sign up,
// train, play) behind a confirmation panel, the provisional results and the prize detail. What
// it shows and offers comes from its view model (`MissionCardView`), refreshed every second from
// the prize, the device clock and the player's state that the server reports for this mission;
// its pictures are `MissionCardPictures`; what it asks of the list goes through `IMissionList`.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/LocalDateTime.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/missions/IMissionList.h"
#include "game/missions/MissionCardPictures.h"
#include "game/missions/MissionCardView.h"
#include "game/missions/PremioModelDTO.h"
#include "game/missions/RequestSlots.h"
#include "game/missions/TipoConfirmacaoAcao.h"

namespace agente {

class MissionCardUI : public engine::Component {
public:
    // How long the card says the balance is short before the token shop opens.
    double esperaAntesDaLojaSegundos = 2.5;

    // Controls (every one may be missing).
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
    // The card's pictures, on the card's object: set by the template with what the card draws,
    // or added by the card when that is there and the template set none.
    engine::Handle<MissionCardPictures> imagens;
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
    // The list that created the card.
    engine::Handle<IMissionList> jogarSceneManager;
    engine::LocalDateTime dataInicio, dataTermino;
    bool pedidoEntrarEmCurso = false;
    bool estadoCarregado = false;
    bool inscrito = false;
    bool jaJogou = false;
    bool tentativasTreinoCarregadas = false;
    int tentativasTreinoRestantes = 0;
    TipoConfirmacaoAcao confirmacaoPendente = TipoConfirmacaoAcao::Nenhuma;
    bool confirmacaoAberta = false;

    // Called once by the list right after creating the card. `p` lives in the list's catalogue.
    // With a list, the list runs the card's tick; without one, the card runs its own.
    void Setup(PremioModelDTO* p, IMissionList* lista);

    // Asks the server for the player's state in this mission, holding `vez` (the card's place in
    // the list's queue, given back when the answer is in) until the answer comes. Setup asks at
    // once for a card without a list that queues.
    void PedirEstado(RequestSlots::Ticket vez);

    // The refresh every tick (once a second) runs while the card is in view.
    void AtualizarUI();
    // The player's state for this mission, as the view model reads it.
    MissionCardView::Jogador Jogador() const;
    // Shows or hides what the card draws (building it the first time it is shown, and bringing
    // its texts up to date whenever it comes into view).
    void MostrarConteudo(bool visivel);
    // What the card draws is shown (or drawn from the start, without a builder).
    bool ConteudoVisivel() const;

    void OnClickAcao();
    void OnClickConfirmarAcao();
    void OnClickCancelarAcao();
    void OnClickResultados();
    void OnClickDetalhes();
    void MostrarConfirmacaoAcao(TipoConfirmacaoAcao tipo);
    void EsconderConfirmacaoAcao();

private:
    engine::Routine RotinaEstado(RequestSlots::Ticket vez);
    engine::Routine Ticking();
    engine::Routine InscreverNaMissao();
    engine::Routine IniciarMissaoEREntrar();

    void DarMensagem(std::string texto);
    // Runs what a press answered: a message, the confirmation, the ranking.
    void Responder(const MissionCardView::Resposta& r);
    // Fills the controls from the prize and wires them: at Setup, or once they are built.
    void AplicarControlos();
    // The panel's two buttons run the confirm and cancel actions (their listeners replaced).
    void Ligar(engine::Button* button, void (MissionCardUI::*op)());
    void LigarPainel();
    // Copies the view model's message line, buttons and confirmation into the controls.
    void AplicarMensagem();
    void AplicarBotoes();
    MissionCardView::Estado EstadoAgora() const;
    // The card's pictures, ready for its prize, once what the card draws is there (else none).
    MissionCardPictures* Imagens();
    void GuardarTokens(int numeroTokens);

    MissionCardView vista_;
    uint64_t tickRoutine_ = 0;
};

}  // namespace agente
