// A fair mission in the gameplay scene: the server draws it, serves each question without its
// key, times every answer and records the score it replays, so this side only asks and shows.
// It asks for GO, keeps the mission's pending record from GO on (the session and the answers the
// server has not acknowledged, never a figure), fetches question k when the ship has reached UFO
// k and sends each answer when it is given. A request that gets no answer is sent
// again while the mission runs; the server's refusals that end the mission go to the popup.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/async/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/play/FinalizarMissaoResponse.h"
#include "game/play/JogoJustoRespostaResponse.h"
#include "game/play/PerguntaDTO.h"

namespace agente {

class PerguntaPopupController;

class MissionFairPlay : public engine::Component {
public:
    // Shown with the countdown of a fair mission.
    static constexpr const char* kAvisoLigacao =
        "Jogo justo: o servidor conta o tempo e as respostas. Mantenha a ligação à internet até "
        "ao fim da missão.";

    engine::Handle<PerguntaPopupController> popup;
    // The waits between the tries of a request that got no answer: the first, doubling up to the
    // last.
    double primeiraEsperaSegundos = 0.5;
    double esperaMaximaSegundos = 4;

    // Marks the run's mission as fair and asks the server for GO.
    void Iniciar();
    // At GO: the pending record, from which a game killed from then on settles the session at
    // the next login (its unacknowledged answers sent, then the server's result asked for).
    void GuardarRegisto();
    bool Ativa() const;
    // GO on the server's clock (ms since the epoch), once the server has fixed it.
    std::optional<int64_t> InstanteGo() const;
    // The server's clock now, as measured when GO was answered (the run's clock before that).
    int64_t AgoraServidorMs() const;

    // Asks for question k until the server serves it (waiting as long as it says the ship needs
    // to get there), the mission ends or the scene goes; `pronta` gets it, without its key.
    void ReceberPergunta(int k, std::function<void(const PerguntaDTO&)> pronta);
    // Sends answer k ("1" to "3"), kept in the pending record until the server has answered it,
    // and again while no answer comes and the mission runs; `respondida` gets the server's count.
    void Responder(int k, const std::string& escolha,
                   std::function<void(const JogoJustoRespostaResponse&)> respondida);

private:
    engine::Routine PedirGo(bool adiada);
    engine::Routine PedirPergunta(int k, std::function<void(const PerguntaDTO&)> pronta);
    engine::Routine EnviarResposta(
        int k, std::string escolha,
        std::function<void(const JogoJustoRespostaResponse&)> respondida);
    // The server closed the session: its result, when the answer carried it.
    void TerminadaNoServidor(const std::optional<FinalizarMissaoResponse>& resultado);
    void SessaoRecusada(const std::string& mensagem);
    // The mission has not ended on the device.
    bool EmJogo();
    std::string Token();
    // Adds answer k to the pending record's unacknowledged ones, or takes it out.
    void PorConfirmar(int k, const std::string& escolha, bool guardar);
    // The wait before the next try, which then doubles up to the last.
    double ProximaEspera(double& espera) const;
};

}  // namespace agente
