// The gameplay bootstrap and the first frame's order.
#include "game/play/SampleSceneBootstrap.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/Capacidades.h"
#include "game/play/JogoJustoEstado.h"
#include "game/play/LocalizacaoMapper.h"
#include "game/play/MissionAnswerLog.h"
#include "game/play/MissionCountdownStart.h"
#include "game/play/MissionEndWatcher.h"
#include "game/play/MissionFairPlay.h"
#include "game/play/MissionPendingResume.h"
#include "game/play/MissionRun.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"
#include "game/play/PerguntasApiService.h"
#include "game/play/PerguntasCache.h"
#include "game/play/PerguntasRuntimeStore.h"

namespace agente {

// Takes the gameplay scene from a reset state to one of three starts: a stored result, no mission,
// or a mission's countdown. Unless the mission is fair, Start also launches the loading of the
// bank, which can go on over later frames. The two sides meet in estado_, which PodeComecar reads
// for the countdown, and in escolha_, which tells a failed load whether its screen may be shown.
void SampleSceneBootstrap::ReporEstado() {
    MissionAnswerLog::Of(Services()).ResetLog();
    MissionState::Of(Services()) = {
        .MissaoAtiva = false, .PerguntaAberta = false, .MissaoTerminada = false};
    MissionAnswerLog::Of(Services()).ResetLog();
    MissionRun::Of(Services()).ResetRun();
    // Set after ResetRun, so that the reset cannot undo it.
    MissionRun::Of(Services()).TotalPerguntas = totalPerguntas;
    JogoJustoEstado::Of(Services()) = {};
}

bool SampleSceneBootstrap::ServidorJusto() const {
    // Needs both the component and the server's capability. Start looks the component up before
    // asking, since an unset handle answers no.
    return jogoJusto && Capacidades::Tem(GetWorld(), Capacidades::kJogoJusto);
}

void SampleSceneBootstrap::Start() {
    ReporEstado();
    if (!countdown) countdown = GetWorld().FindObjectOfType<MissionCountdownStart>();
    if (!pendingResume) pendingResume = GetWorld().FindObjectOfType<MissionPendingResume>();
    if (!popup) popup = GetWorld().FindObjectOfType<PerguntaPopupController>();
    if (!jogoJusto) jogoJusto = GetWorld().FindObjectOfType<MissionFairPlay>();
    // The additions the server announced decide the protocol; a fair mission never asks for the
    // bank (its key would be in it).
    if (!ServidorJusto()) StartRoutine(CarregarPerguntas());

    // A stored result comes first: it is shown and nothing of a new mission starts, so a second
    // mission can never overwrite it.
    if (auto* resume = pendingResume.Get(); resume && resume->Retomar()) {
        escolha_ = Arranque::ResultadoPendente;
        PararVigia();
        return;
    }
    if (!MissionSessionRuntime::Of(Services()).HasActiveSession(Services().preferences)) {
        escolha_ = Arranque::SemMissao;
        PararVigia();
        engine::Log::Warning("[SampleSceneBootstrap] Sem sessão de missão: nada para jogar.");
        if (auto* p = popup.Get()) p->MostrarSemMissao();
        return;
    }
    escolha_ = Arranque::Missao;
    Comecar(ServidorJusto());
}

void SampleSceneBootstrap::Comecar(bool justa) {
    jogoJustoEscolhido_ = justa;
    MissionCountdownStart* c = countdown.Get();
    // The fair branch needs the component as well as `justa`; with a null pointer the countdown is
    // gated by the bank instead.
    if (MissionFairPlay* f = justa ? jogoJusto.Get() : nullptr) {
        f->Iniciar();
        if (c) {
            // The lambdas capture a handle and test it at each call: without the component they
            // give no instant, 0 as the server's time, or do nothing.
            engine::Handle<MissionFairPlay> fair = f;
            c->instanteGo = [fair]() -> std::optional<int64_t> {
                return fair ? fair->InstanteGo() : std::nullopt;
            };
            c->agoraServidor = [fair]() -> int64_t { return fair ? fair->AgoraServidorMs() : 0; };
            c->aviso = MissionFairPlay::kAvisoLigacao;
            c->aoGo = [fair] {
                if (fair) fair->GuardarRegisto();
            };
        }
    } else if (c && !c->prontoParaComecar) {
        c->prontoParaComecar = [this] { return PodeComecar(); };
    }
    // Started last, once its callbacks are in place.
    if (c) c->Iniciar();
}

void SampleSceneBootstrap::PararVigia() {
    // The official end of the current prize says nothing about a stored result (the server
    // judges that one) nor about a scene with no mission: its screen stays.
    if (auto* vigia = GetWorld().FindObjectOfType<MissionEndWatcher>()) vigia->SetEnabled(false);
}

// Loaded lets the countdown go and loading holds it. After a failure, questions left in the cache
// by an earlier load of the run are enough; the lists themselves are checked, since a region's
// list may be empty.
bool SampleSceneBootstrap::PodeComecar() const {
    if (estado_ == EstadoPerguntas::Carregadas) return true;
    if (estado_ != EstadoPerguntas::Falhou) return false;
    for (const auto& [local, perguntas] : PerguntasCache::Of(Services()).perguntasPorLocal)
        if (!perguntas.empty()) return true;
    return false;
}

// Tries up to kTentativasPerguntas times, doubling the wait after each failure: a first wait of w
// is followed by 2w, then 4w. Without a service the loop is skipped and the load fails at once.
engine::Routine SampleSceneBootstrap::CarregarPerguntas(bool adiada) {
    // A retry asked for from the popup does nothing inside that callback's own call; the work
    // starts a frame later.
    if (adiada) co_await engine::NextFrame();
    estado_ = EstadoPerguntas::AGuardar;
    PerguntasApiService* api = PerguntasApiService::Instance(GetWorld());
    double espera = kPrimeiraEsperaSegundos;
    for (int tentativa = 1; api; ++tentativa) {
        ApiResultHolder<std::vector<PerguntaDTO>> holder;
        engine::Routine pedido = api->GetPerguntas(holder.Callback());
        co_await pedido;
        // The routine ended without its callback being called, so there is no message to show and
        // an earlier try's reason is dropped.
        if (!holder.finished) {
            engine::Log::Error("[SampleSceneBootstrap] A chamada à API não terminou corretamente.");
            motivoFalha_.clear();
        } else if (holder.ok && holder.answer && !holder.answer->empty()) {
            std::vector<PerguntaDTO>& lista = *holder.answer;
            // The regions are normalised before filing, because the cache groups questions by this
            // text and draws look them up by it.
            for (PerguntaDTO& p : lista)
                p.localizacao = LocalizacaoMapper::NormalizarLocalizacaoBD(p.localizacao);
            PerguntasCache::Of(Services()).Carregar5PorLocalizacao(lista);
            PerguntasCache::Of(Services()).IndexarPorId(lista);
            PerguntasRuntimeStore::Of(Services()).SetAll(lista);
            engine::Log::Info("[SampleSceneBootstrap] Perguntas carregadas da API real: " +
                              std::to_string(lista.size()));
            // Changed only after the stores are filled, since PodeComecar lets the countdown go on
            // this value alone.
            estado_ = EstadoPerguntas::Carregadas;
            if (auto* p = popup.Get()) p->FecharSemPerguntas();
            co_return;
        } else {
            engine::Log::Error("[SampleSceneBootstrap] Falha ao carregar perguntas da API: " +
                               holder.message);
            // An empty bank counts as a failure even though the request succeeded, so it gets a
            // reason of its own.
            motivoFalha_ = holder.ok ? "o servidor não enviou nenhuma pergunta" : holder.message;
        }
        // Leaves before the wait, so the last failure is reported without a further delay.
        if (tentativa == kTentativasPerguntas) break;
        co_await engine::WaitSeconds(espera);
        espera *= 2;
    }
    if (!api) engine::Log::Error("[SampleSceneBootstrap] PerguntasApiService.Instance está NULL.");
    estado_ = EstadoPerguntas::Falhou;
    // The failure stays silent when cached questions can still serve, or when the scene is showing
    // a stored result or has no mission, whose screens must not be replaced.
    if (PodeComecar() || escolha_ != Arranque::Missao) co_return;
    // No question at all: the countdown holds before "GO", and the player is told why.
    engine::Log::Warning("[SampleSceneBootstrap] Sem perguntas: a missão não começa.");
    if (auto* p = popup.Get())
        p->MostrarSemPerguntas(motivoFalha_, [this] { StartRoutine(CarregarPerguntas(true)); });
}

}  // namespace agente
