// The gameplay popup: a question of the UFO's region opened when the ship reaches it, answered
// with one of three toggles and the validate button, logged and scored; the same panel then
// serves the end screens, the result's submission, the pending-result screen and the screen of a
// mission abandoned by leaving the app.
//
// In a fair mission the question comes from the server when the ship reaches its UFO ("A
// receber pergunta…" meanwhile, the clock running), each answer goes to the server when it is
// given and the server's answer says whether it was right and which answer was; the summary
// shows the result the server recorded.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Routine.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ConfettiBurst.h"
#include "engine/ui/ScreenFlash.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/missions/PinchZoomUI.h"
#include "game/play/JogoJustoRespostaResponse.h"
#include "game/play/MissionDelivery.h"
#include "game/play/MissionPendingData.h"
#include "game/play/PerguntaDTO.h"

namespace agente {

class HudTimerAndPoints;
class IMissionFlight;
class MissionFairPlay;

class PerguntaPopupController : public engine::Component {
public:
    static constexpr const char* kCaptionValidar = "Validar resposta";
    static constexpr const char* kCaptionVoltarBase = "Voltar à Base";
    static constexpr const char* kTituloConcluida = "Missão Concluída";
    static constexpr const char* kMensagemConcluida =
        "Obrigado por esclarecer-me tão atempadamente. \nVemo-nos em breve?!";
    static constexpr const char* kTituloIncompleta = "Missão Incompleta";
    static constexpr const char* kMensagemIncompleta =
        "Obrigado pela sua dedicação, mas tenho de ir, até breve!";
    static constexpr const char* kTituloTerminada = "Missão Terminada";
    static constexpr const char* kMensagemTerminada =
        "O prazo de validade desta missão esgotou e não será contabilizado o seu resultado.";
    static constexpr const char* kTituloPendente = "Resultado Pendente";
    static constexpr const char* kMensagemPendente =
        "Sem ligação à internet. O resultado ficou pendente de envio.";
    static constexpr const char* kTituloSemMissao = "Sem missão em curso";
    static constexpr const char* kMensagemSemMissao =
        "Não há nenhuma missão a decorrer. Escolha uma missão na lista para jogar.";
    static constexpr const char* kTituloSemPerguntas = "Sem perguntas";
    static constexpr const char* kMensagemSemPerguntas =
        "Não foi possível carregar as perguntas da missão";
    static constexpr const char* kCaptionTentarDeNovo = "Tentar de novo";
    static constexpr const char* kTituloAbandonada = "Missão Abandonada";
    static constexpr const char* kMensagemAbandonada =
        "A missão terminou porque saiu da aplicação durante o jogo. Uma missão paga conta como "
        "jogada.";
    static constexpr const char* kTituloRecusado = "Resultado Não Registado";
    static constexpr const char* kMotivoBackground =
        "Missão abandonada ao colocar a app em background.";
    static constexpr const char* kMotivoFoco = "Missão abandonada ao perder foco da app.";
    static constexpr const char* kMotivoFechar = "Missão abandonada ao fechar a app.";
    static constexpr const char* kMotivoJogador = "Missão abandonada pelo jogador.";
    static constexpr const char* kMensagemAbandonadaJogador =
        "Abandonou a missão. Uma missão paga conta como jogada.";
    static constexpr const char* kTextoAReceber = "A receber pergunta…";
    static constexpr const char* kCaptionAEnviar = "A enviar resposta…";
    static constexpr const char* kTextoAObterResultado = "A obter o resultado do servidor…";
    static constexpr const char* kMensagemPendenteJusta =
        "Uma missão de jogo justo ficou por fechar. Clique em validar para enviar as respostas "
        "que ficaram por confirmar e receber o resultado do servidor.";

    // Scene settings (each optional).
    engine::Handle<PinchZoomUI> zoomPergunta;
    engine::Handle<HudTimerAndPoints> hud;
    engine::Handle<engine::GameObject> popup;
    engine::Handle<engine::Text> txtTitulo;
    engine::Handle<engine::Text> txtPergunta;
    engine::Handle<engine::ToggleGroup> toggleGroup;
    engine::Handle<engine::Toggle> toggleA, toggleB, toggleC;
    engine::Handle<engine::Text> txtA, txtB, txtC;
    engine::Handle<engine::Button> btnValidar;
    engine::Handle<engine::Text> btnValidarText;
    // A line over the flight view that tells, for a moment after each answer, whether it was
    // right; hidden otherwise.
    engine::Handle<engine::Text> txtFeedback;
    float segundosFeedback = 2.5f;
    // The cues of an answer and of a mission completed: a sound each, a flash of colour over
    // the view, and a shower of confetti on "Missão Concluída" (each optional).
    engine::Handle<engine::AudioSource> audioSource;
    std::shared_ptr<const engine::AudioClip> somCerta, somErrada, somConcluida;
    engine::Handle<engine::ScreenFlash> flash;
    engine::Handle<engine::ConfettiBurst> celebracao;
    // The flight world (ship, pointer, UFO, proximity check); found in the scene when not set.
    engine::Handle<engine::Component> flight;
    // A fair mission's requests; found in the scene when not set.
    engine::Handle<MissionFairPlay> jogoJusto;
    // The server logout of the return to login (the accounts' client, wired by the scene):
    // reports (success, message) once. Without it the return is local only.
    std::function<engine::Routine(std::function<void(bool, const std::string&)>)> logoutServidor;

    std::string respostaCerta = "1";
    std::optional<PerguntaDTO> perguntaAtual;
    bool mostrandoFim = false;
    bool enviandoResultado = false;
    int64_t lastValidateFrame = -1;
    bool cancelamentoEmCurso = false;

    // The proximity check's call when the ship reaches the UFO standing at `localizacao`.
    void AbrirPergunta(const std::string& localizacao);
    void Validar();
    void SelecionarToggle(engine::Toggle* toggle);

    void MostrarToggles(bool mostrar);
    void SetTogglesInteractable(bool interactable);
    void LimparSelecao();
    void FocarBotaoValidar();

    void MostrarResumoFinal(const std::string& mensagem, const std::string& titulo);
    void ForcarFimPorPontosZero();
    void InterromperMissaoPorFimDeTempoOficial();
    void VoltarSemRegistarResultado();
    // The gameplay scene opened with no mission session: nothing to play, the way back offered.
    void MostrarSemMissao();
    // The question bank could not be had and the device holds no question: the mission has not
    // started (no "GO", no clock), the player reads why and can ask again (`tentarDeNovo`).
    void MostrarSemPerguntas(const std::string& motivo, std::function<void()> tentarDeNovo);
    // The bank arrived after that screen: it goes, and the countdown's "GO" follows.
    void FecharSemPerguntas();

    engine::Routine IrParaResultados();
    void GuardarResultadoPendente();
    void MostrarResultadoPendenteParaEnvio(const MissionPendingData& record);
    engine::Routine TentarEnviarResultadoPendente(MissionPendingData record);
    engine::Routine FazerLogoutParaLogin();
    engine::Routine TentarCancelarSessaoAbandonada(std::string motivo);
    // The player's own "Abandonar missão": the same cancel, with the player's reason.
    void AbandonarPeloJogador();

    // The server ended a fair mission (its stock ran out, or it will count no more answers):
    // the summary, with the server's result.
    void TerminadaPeloServidor();
    // The server does not know this fair mission's session: nothing can be settled.
    void RecusadaPeloServidor(const std::string& mensagem);
    // Whether the mission being played is a fair one.
    bool JogoJustoAtivo();
    // A fair mission's question being fetched, and its answer on the way to the server.
    bool AReceberPergunta() const { return aReceberPergunta_; }
    bool AEnviarResposta() const { return aEnviarResposta_; }

    // Whether the open question is the fallback shown when no question could be drawn.
    bool PerguntaDeRecurso() const { return perguntaDeRecurso_; }
    // Whether the server confirmed the cancel of a mission left mid-play: the mission is void
    // and its screen says why, whatever happens to the prize's clock afterwards.
    bool MissaoAbandonada() const { return missaoAbandonada_; }

protected:
    void Start() override;
    void OnApplicationEvent(engine::AppEvent event) override;

private:
    // One end screen as data: its title, text, the three lines (none: those shown stay), the
    // button's action and caption, and what ends with it. Every end screen is shown by
    // MostrarEcraFim.
    struct EcraFim {
        std::string titulo;
        std::string texto;
        std::optional<std::array<std::string, 3>> linhas = std::array<std::string, 3>{};
        std::function<void()> acao;
        const char* caption = kCaptionVoltarBase;
        // The mission over: its flags (not active, the popup up, over), the world still and the
        // answer's line gone. Off for a screen that follows another end screen.
        bool terminar = true;
        bool pararRelogio = false;
        bool esconderUfo = false;
    };
    void MostrarEcraFim(EcraFim ecra);

    // What the popup does once when it first comes to life: the button's action and the toggle
    // group. Run by Start, or by whichever call reaches the popup first on the scene's first
    // frame, so a screen set up then is never overwritten.
    void Preparar();
    IMissionFlight* Flight();
    HudTimerAndPoints* Hud();
    MissionFairPlay* JogoJusto();
    void SetAcao(std::function<void()> acao, const char* caption);
    void SetTitulo(const std::string& t);
    void SetTexto(const std::string& t);
    void SetLinhas(const std::string& a, const std::string& b, const std::string& c);
    void SetLinhas(const std::array<std::string, 3>& linhas);
    void MostrarPopup(bool mostrar);
    void PararMundo();
    void OcultarFeedback();
    // `terminar`: the refusal ends the mission itself (otherwise it follows an end screen).
    void MostrarRecusa(const std::string& mensagem, bool terminar = false);
    // After an answer has been scored: the summary after the last question, or the flight on to
    // the next UFO.
    void SeguirDepoisDaResposta(bool ultima);
    // A fair mission's question k as the server served it, and the server's count of answer k.
    void PerguntaRecebida(int n, const PerguntaDTO& pergunta);
    void RespostaDoServidor(int n, const std::string& escolha, const JogoJustoRespostaResponse& r);
    // The summary's three lines from the server's result, or the wait for it.
    std::array<std::string, 3> LinhasDoResultado();
    // A fair summary's delivery, started when it shows: the server's result for its lines.
    engine::Routine ObterResultadoDoServidor();
    // The "Resultado Pendente" screen of a result that could not be delivered now.
    void MostrarPendente(const MissionDelivery::Result& entrega);

    bool perguntaDeRecurso_ = false;
    // The line, the sound and the flash of an answer; a wrong one names the right answer.
    void MostrarFeedback(bool certa, bool contou, const std::string& respostaCertaTexto);
    // "B — Lisboa" for the open question's right answer; empty when it has none.
    std::string TextoRespostaCerta() const;
    void Tocar(const std::shared_ptr<const engine::AudioClip>& som);
    engine::Routine EsconderFeedback(uint64_t vez);

    bool preparado_ = false;
    bool aReceberPergunta_ = false;
    bool aEnviarResposta_ = false;
    // A fair summary's delivery, once it has been settled; while it runs, whether its button was
    // pressed (the ranking then opens as soon as it has delivered).
    std::optional<MissionDelivery::Result> entregaJusta_;
    bool entregaJustaEmCurso_ = false;
    bool abrirAoEntregar_ = false;
    bool missaoAbandonada_ = false;
    bool mostrandoSemPerguntas_ = false;
    uint64_t vezFeedback_ = 0;
};

}  // namespace agente
