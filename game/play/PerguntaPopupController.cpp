// The question popup, its end screens, the submission and the pending and abandonment rules.
#include "game/play/PerguntaPopupController.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/WallClock.h"
#include "engine/net/Reachability.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/util/IsoStamp.h"
#include "engine/util/Text.h"
#include "game/missions/PremioAtualRuntime.h"
#include "game/nav/ResultadosContext.h"
#include "game/nav/SceneNames.h"
#include "game/net/ApiResultHolder.h"
#include "game/play/CancelarMissaoApi.h"
#include "game/play/FinalizarMissaoApi.h"
#include "game/play/HudTimerAndPoints.h"
#include "game/play/IMissionFlight.h"
#include "game/play/JogoJustoEstado.h"
#include "game/play/MissionAnswerLog.h"
#include "game/play/MissionDelivery.h"
#include "game/play/MissionEnd.h"
#include "game/play/MissionFairPlay.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionRun.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntasCache.h"
#include "game/session/Acessibilidade.h"
#include "game/session/SessionStore.h"

namespace agente {
namespace {

// The logged-in player's id, the first of the session keys.
constexpr std::string_view kChaveIdUsuario = SessionStore::kSessionKeys[0];

std::string Flag(bool v) {
    return v ? "True" : "False";
}

// The action is taken by value so that the coroutine's frame owns it across the wait. A reference
// could point at a temporary that is gone by the next frame.
engine::Routine NoProximoFrame(std::function<void()> acao) {
    co_await engine::NextFrame();
    acao();
}

}  // namespace

// Finds the flight on first use and keeps it through a component handle. The handle stores a
// component, not the interface, hence the cast to Component on the way in and back to
// IMissionFlight on the way out. Null when the world has no flight; the search is then repeated on
// the next call, and callers check the result.
IMissionFlight* PerguntaPopupController::Flight() {
    if (!flight)
        flight = dynamic_cast<engine::Component*>(GetWorld().FindObjectOfType<IMissionFlight>());
    return dynamic_cast<IMissionFlight*>(flight.Get());
}

// Looked up on first use like the flight. It can be null, so callers fall back to 0 for points and
// time.
HudTimerAndPoints* PerguntaPopupController::Hud() {
    if (!hud) hud = GetWorld().FindObjectOfType<HudTimerAndPoints>();
    return hud.Get();
}

MissionFairPlay* PerguntaPopupController::JogoJusto() {
    if (!jogoJusto) jogoJusto = GetWorld().FindObjectOfType<MissionFairPlay>();
    return jogoJusto.Get();
}

// Needs both the run's flag and the component in the world. With the flag on but no component, the
// mission follows the local path: questions come from the cache and answers are scored on the
// device.
bool PerguntaPopupController::JogoJustoAtivo() {
    return JogoJustoEstado::Of(Services()).ativa && JogoJusto();
}

// Runs its body once, from whichever comes first of Start, SetAcao and LimparSelecao, since the
// popup can be used before Start. Without the guard a later Start would put Validar back on the
// button and wipe the action an end screen had set.
void PerguntaPopupController::Preparar() {
    if (preparado_) return;
    preparado_ = true;
    if (auto* b = btnValidar.Get()) b->onClick.ReplaceListeners([this] { Validar(); });
    if (!toggleGroup) {
        if (auto* container = GetWorld().Find("TogglesContainer", true))
            toggleGroup = container->GetComponent<engine::ToggleGroup>();
    }
    // Second try, under the popup itself, for a scene where the named container is missing or
    // carries no group. The group may still be null after it, so its users check.
    if (!toggleGroup) {
        if (auto* p = popup.Get())
            toggleGroup = p->GetComponentInChildren<engine::ToggleGroup>(true);
    }
    if (auto* g = toggleGroup.Get()) g->allowSwitchOff = false;
}

void PerguntaPopupController::Start() {
    Preparar();
    auto& prefs = Services().preferences;
    engine::Log::Info("PerguntaPopupController -> Premio atual ID: " +
                      std::to_string(prefs.GetInt(PremioAtualRuntime::kChaveId, 0)));
    engine::Log::Info("PerguntaPopupController -> Premio atual Nome: " +
                      prefs.GetString(PremioAtualRuntime::kChaveNome, ""));
    engine::Log::Info("PerguntaPopupController -> Premio atual Custo: " +
                      std::to_string(prefs.GetInt(PremioAtualRuntime::kChaveCustoTokens, 0)));
    // The results are dropped: these two calls fill the cached handles ahead of the first
    // question.
    Hud();
    Flight();
}

// Preparar has to run before the listener is replaced, because its first run installs Validar. The
// button is also switched on here, so a caller that wants it disabled must do that after this
// call.
void PerguntaPopupController::SetAcao(std::function<void()> acao, const char* caption) {
    Preparar();
    if (auto* b = btnValidar.Get()) {
        b->onClick.ReplaceListeners(std::move(acao));
        b->interactable = true;
    }
    if (auto* t = btnValidarText.Get()) t->SetText(caption);
}

void PerguntaPopupController::SetTitulo(const std::string& t) {
    if (auto* l = txtTitulo.Get()) l->SetText(t);
}

void PerguntaPopupController::SetTexto(const std::string& t) {
    if (auto* l = txtPergunta.Get()) l->SetText(t);
}

void PerguntaPopupController::SetLinhas(const std::string& a, const std::string& b,
                                        const std::string& c) {
    if (auto* l = txtA.Get()) l->SetText(a);
    if (auto* l = txtB.Get()) l->SetText(b);
    if (auto* l = txtC.Get()) l->SetText(c);
}

void PerguntaPopupController::SetLinhas(const std::array<std::string, 3>& linhas) {
    SetLinhas(linhas[0], linhas[1], linhas[2]);
}

void PerguntaPopupController::MostrarPopup(bool mostrar) {
    if (auto* p = popup.Get()) p->SetActive(mostrar);
}

void PerguntaPopupController::MostrarToggles(bool mostrar) {
    for (auto* t : {toggleA.Get(), toggleB.Get(), toggleC.Get()})
        if (t) t->GetGameObject().SetActive(mostrar);
}

void PerguntaPopupController::SetTogglesInteractable(bool interactable) {
    for (auto* t : {toggleA.Get(), toggleB.Get(), toggleC.Get()})
        if (t) t->interactable = interactable;
}

// Leaves no answer chosen. A group that forbids switching off holds on to one active toggle, so
// the rule is lifted for the reset and put back straight after; from then on the player can change
// an answer but not clear it.
void PerguntaPopupController::LimparSelecao() {
    Preparar();
    if (auto* g = toggleGroup.Get()) {
        g->allowSwitchOff = true;
        g->SetAllTogglesOff(false);
        g->allowSwitchOff = false;
    }
    // Cleared one by one as well, which covers a popup without a group. No listener is told, so
    // the reset does not pass for a choice.
    for (auto* t : {toggleA.Get(), toggleB.Get(), toggleC.Get()})
        if (t) t->SetIsOnWithoutNotify(false);
    engine::Selectable::ClearFocus(GetWorld());
}

void PerguntaPopupController::FocarBotaoValidar() {
    if (auto* b = btnValidar.Get()) b->Select();
}

// Chooses an answer from code under the same limits as a click: a hidden or locked toggle is
// ignored, so the choice cannot change while a fair answer is on its way to the server.
void PerguntaPopupController::SelecionarToggle(engine::Toggle* toggle) {
    if (!toggle || !toggle->GetGameObject().ActiveInHierarchy() || !toggle->interactable) return;
    toggle->SetIsOn(true);
    toggle->Select();
}

// Opens the popup for the run's current question. A fair mission asks the server and finishes the
// job in PerguntaRecebida; otherwise a question for the region is drawn from the cache and shown
// at once. After the mission's end it resets the zoom and does nothing else, so an end screen is
// not overwritten.
void PerguntaPopupController::AbrirPergunta(const std::string& localizacao) {
    if (auto* z = zoomPergunta.Get()) z->ResetZoom();
    if (MissionState::Of(Services()).MissaoTerminada) return;
    // What the last question or screen left behind goes first. Frame counts are not negative, so
    // -1 lets the first press on this question through Validar's same-frame check.
    perguntaAtual.reset();
    perguntaDeRecurso_ = false;
    mostrandoFim = false;
    lastValidateFrame = -1;
    MostrarPopup(true);
    MissionState::Of(Services()).PerguntaAberta = true;
    MostrarToggles(true);
    SetTogglesInteractable(true);
    SetAcao([this] { Validar(); }, kCaptionValidar);
    SetTitulo("Pergunta " + std::to_string(MissionRun::Of(Services()).PerguntaAtual) + " de " +
              std::to_string(MissionRun::Of(Services()).TotalPerguntas));

    if (MissionFairPlay* justo = JogoJustoAtivo() ? JogoJusto() : nullptr) {
        // The server serves the question when the ship could have got here; the clock runs.
        respostaCerta.clear();
        // Marks the wait for the server. Validar ignores presses while it is set, and
        // PerguntaRecebida takes a question only while it is set, so a second reply for the same
        // question is dropped.
        aReceberPergunta_ = true;
        SetTexto(kTextoAReceber);
        SetLinhas("", "", "");
        MostrarToggles(false);
        // Has to come after SetAcao above, which switches the button on.
        if (auto* b = btnValidar.Get()) b->interactable = false;
        LimparSelecao();
        // The number is captured by value so that a late reply can be matched: one asked for
        // question 2 that arrives when the run is at question 3 is discarded.
        int n = MissionRun::Of(Services()).PerguntaAtual;
        justo->ReceberPergunta(n, [this, n](const PerguntaDTO& p) { PerguntaRecebida(n, p); });
        return;
    }
    perguntaAtual = PerguntasCache::Of(Services()).SorteiaNaoRepetida(localizacao);
    if (perguntaAtual) {
        respostaCerta = perguntaAtual->resposta_certa;
        SetTexto(perguntaAtual->pergunta);
        SetLinhas("A - " + perguntaAtual->hipotese1, "B - " + perguntaAtual->hipotese2,
                  "C - " + perguntaAtual->hipotese3);
    } else {
        // A region with no question left still gets a popup the player can answer, so the mission
        // does not stall there. The flag is what matters: Validar checks it before comparing
        // answers, so choosing "1" here earns nothing and the other choices cost nothing.
        respostaCerta = "1";
        perguntaDeRecurso_ = true;
        SetTexto("Sem perguntas para: " + localizacao);
        SetLinhas("A - ...", "B - ...", "C - ...");
    }
    LimparSelecao();
    StartRoutine(NoProximoFrame([this] { LimparSelecao(); }));
}

// Ends the wait that AbrirPergunta began. The reply is dropped if the mission is over, if no
// question is awaited or if it belongs to another number. The right answer is not known yet:
// respostaCerta stays empty until RespostaDoServidor fills it.
void PerguntaPopupController::PerguntaRecebida(int n, const PerguntaDTO& pergunta) {
    if (MissionState::Of(Services()).MissaoTerminada || !aReceberPergunta_ ||
        n != MissionRun::Of(Services()).PerguntaAtual)
        return;
    aReceberPergunta_ = false;
    perguntaAtual = pergunta;
    // Logged on arrival, so that RespostaDoServidor has just the answer to add. The local path
    // logs both in Validar.
    MissionAnswerLog::Of(Services()).SetPergunta(n, pergunta.id_pergunta);
    SetTexto(pergunta.pergunta);
    SetLinhas("A - " + pergunta.hipotese1, "B - " + pergunta.hipotese2,
              "C - " + pergunta.hipotese3);
    MostrarToggles(true);
    SetTogglesInteractable(true);
    if (auto* b = btnValidar.Get()) b->interactable = true;
    // As when a question opens: the answers' group, first shown now, turns its first toggle on
    // when it starts (a question that came between two frames comes before that).
    LimparSelecao();
    StartRoutine(NoProximoFrame([this] { LimparSelecao(); }));
}

// Handles the question's button. After the guards it reads the toggles; a fair answer is sent and
// settled later in RespostaDoServidor, while a local one is logged, shown, scored and followed by
// the next step in this same call.
void PerguntaPopupController::Validar() {
    engine::Log::Info("VALIDAR CHAMADO");
    engine::Log::Info("mostrandoFim = " + Flag(mostrandoFim));
    engine::Log::Info("enviandoResultado = " + Flag(enviandoResultado));
    if (enviandoResultado) return;
    int64_t frame = Time().frameCount;
    // Two calls in one frame count as one press: the first stores, say, 120, and the second finds
    // 120 and leaves. Without this, one press could answer the question and then act on the screen
    // that replaced it.
    if (frame == lastValidateFrame) return;
    lastValidateFrame = frame;
    if (mostrandoFim) {
        engine::Log::Info("CLIQUE NO BOTÃO FINAL - Encaminhando para resultados.");
        StartRoutine(IrParaResultados());
        return;
    }
    // A, B and C become "1", "2" and "3", the form resposta_certa uses, so the two are compared as
    // text. It stays empty when no toggle is on.
    std::string escolha;
    if (auto* a = toggleA.Get(); a && a->IsOn())
        escolha = "1";
    else if (auto* b = toggleB.Get(); b && b->IsOn())
        escolha = "2";
    else if (auto* c = toggleC.Get(); c && c->IsOn())
        escolha = "3";
    if (escolha.empty()) {
        engine::Log::Warning(
            "Validação ignorada: O jogador não selecionou nenhuma resposta (A, B ou C).");
        return;
    }
    int n = MissionRun::Of(Services()).PerguntaAtual;
    HudTimerAndPoints* h = Hud();
    if (MissionFairPlay* justo = JogoJustoAtivo() ? JogoJusto() : nullptr) {
        // Nothing to send before the question has come, and nothing to send twice while an answer
        // is on its way.
        if (aReceberPergunta_ || aEnviarResposta_ || !perguntaAtual) return;
        // Counted where it arrives: the server's answer says whether it was right.
        aEnviarResposta_ = true;
        SetTogglesInteractable(false);
        if (auto* b = btnValidar.Get()) b->interactable = false;
        if (auto* t = btnValidarText.Get()) t->SetText(kCaptionAEnviar);
        // Paired with ReterFim(false) in RespostaDoServidor, or in TerminadaPeloServidor when the
        // server ends the mission instead. A new way out of this wait must release it too.
        if (h) h->ReterFim(true);
        // The number and the choice are copied into the callback, since the reply comes after this
        // call has returned and its locals are gone.
        justo->Responder(n, escolha, [this, n, escolha](const JogoJustoRespostaResponse& r) {
            RespostaDoServidor(n, escolha, r);
        });
        return;
    }
    // A slot for which no question was drawn is logged with id -1, which keeps its place in the
    // log.
    MissionAnswerLog::Of(Services())
        .SetPergunta(n, perguntaAtual ? perguntaAtual->id_pergunta : -1);
    MissionAnswerLog::Of(Services()).SetResposta(n, escolha);

    // Shown before the score changes and before the run moves on. Losing points can end the
    // mission and bring up its end screen, and SeguirDepoisDaResposta clears perguntaAtual, from
    // which the right answer's text is built.
    MostrarFeedback(escolha == respostaCerta, !perguntaDeRecurso_, TextoRespostaCerta());
    if (perguntaDeRecurso_) {
        // No question was drawn: the server never counts a slot without a question, so the
        // device scores it neither way rather than show points the server would refuse.
        engine::Log::Warning("Resposta a uma pergunta em falta: não conta para a pontuação.");
    } else if (escolha == respostaCerta) {
        MissionRun::Of(Services()).Acertou();
        if (h) h->AdicionarPontosRespostaCerta();
        engine::Log::Info("Resposta CORRETA! Pontos adicionados.");
    } else {
        if (h) h->SubtrairPontosRespostaErrada();
        engine::Log::Info("Resposta ERRADA! Pontos subtraídos.");
    }

    // The score change may have ended the mission and put up its summary. Going on would hide that
    // popup and give the ship back its controls.
    if (MissionState::Of(Services()).MissaoTerminada || (h && h->MissaoTerminou())) {
        engine::Log::Info("Missão terminada durante Validar(). A interromper continuação normal.");
        return;
    }
    // Asked before SeguirDepoisDaResposta advances the run, while the current question is still
    // the one just answered.
    SeguirDepoisDaResposta(MissionRun::Of(Services()).EstaNaUltimaPergunta());
}

// Settles a fair answer once the server has judged it. The sending flag and the HUD's hold are
// released before the check for a finished mission, so neither stays set when the reply comes too
// late to count.
void PerguntaPopupController::RespostaDoServidor(int n, const std::string& escolha,
                                                 const JogoJustoRespostaResponse& r) {
    aEnviarResposta_ = false;
    HudTimerAndPoints* h = Hud();
    if (h) h->ReterFim(false);
    if (MissionState::Of(Services()).MissaoTerminada) return;
    MissionAnswerLog::Of(Services()).SetResposta(n, escolha);
    // Counts the answers the server has confirmed. LinhasDoResultado derives the wrong ones from
    // it: 10 answered with 7 right leaves 3 wrong.
    ++JogoJustoEstado::Of(Services()).respondidas;
    // The right answer arrives with the verdict and must be stored before TextoRespostaCerta,
    // which reads it.
    respostaCerta = r.resposta_certa;
    MostrarFeedback(r.certa, true, TextoRespostaCerta());
    if (r.certa) {
        MissionRun::Of(Services()).Acertou();
        if (h) h->AdicionarPontosRespostaCerta();
    } else if (h) {
        h->SubtrairPontosRespostaErrada();
    }
    engine::Log::Info("[PerguntaPopupController] Resposta " + std::to_string(n) + " " +
                      (r.certa ? "certa" : "errada") +
                      " pelo servidor; pontos à chegada: " + std::to_string(r.pontos) +
                      " no servidor, " + std::to_string(h ? h->GetPontosFinais() : 0) + " no HUD.");
    // The HUD's own stock may have run out with it: its summary then stands.
    if (MissionState::Of(Services()).MissaoTerminada) return;
    // The server decides when a fair mission ends. With 10 questions, an end at number 10 with 25
    // points is a completed mission; an end at number 10 with 0 points, or at number 6 with any
    // score, is an incomplete one.
    if (r.terminada) {
        if (n >= MissionRun::Of(Services()).TotalPerguntas && r.pontos > 0)
            SeguirDepoisDaResposta(true);
        else
            MostrarResumoFinal(kMensagemIncompleta, kTituloIncompleta);
        return;
    }
    SeguirDepoisDaResposta(false);
}

// The common way on after an answer, local or fair. The last question leads to the summary with
// its sound and confetti; otherwise the run advances, the popup closes and the flight gets its
// controls back, ready for the next AbrirPergunta.
void PerguntaPopupController::SeguirDepoisDaResposta(bool ultima) {
    if (ultima) {
        MostrarResumoFinal(kMensagemConcluida, kTituloConcluida);
        Tocar(somConcluida);
        if (engine::ConfettiBurst* c = celebracao.Get()) c->Burst();
        return;
    }
    MissionRun::Of(Services()).ProximaPergunta();
    MostrarPopup(false);
    MissionState::Of(Services()).PerguntaAberta = false;
    if (IMissionFlight* f = Flight()) {
        f->SetControloNave(true);
        if (f->TemCapturaPonteiro()) f->CapturarPonteiro();
        f->MoverUfo();
        f->RearmarProximidade();
    }
    perguntaAtual.reset();
    perguntaDeRecurso_ = false;
}

// Builds the letter and the text of the right answer. For "2" the digit's distance from '1' is 1,
// so 'A' + 1 gives "B", followed by hipotese2. It is empty without a question or for a value other
// than "1", "2" or "3", which also keeps an empty respostaCerta from being indexed;
// MostrarFeedback then leaves the line out.
std::string PerguntaPopupController::TextoRespostaCerta() const {
    if (!perguntaAtual) return "";
    const std::string* texto = respostaCerta == "1"   ? &perguntaAtual->hipotese1
                               : respostaCerta == "2" ? &perguntaAtual->hipotese2
                               : respostaCerta == "3" ? &perguntaAtual->hipotese3
                                                      : nullptr;
    if (!texto) return "";
    return std::string(1, char('A' + (respostaCerta[0] - '1'))) + " — " + *texto;
}

void PerguntaPopupController::Tocar(const std::shared_ptr<const engine::AudioClip>& som) {
    if (engine::AudioSource* a = audioSource.Get(); a && som) a->PlayOneShot(som);
}

// Tells the player how the answer went by sound, flash and a line of text. When contou is false,
// for a slot without a question, there is no sound or flash and the line is neutral. Sound and
// flash do not depend on the text, so a popup without txtFeedback still has them.
void PerguntaPopupController::MostrarFeedback(bool certa, bool contou,
                                              const std::string& respostaCertaTexto) {
    // The player's marks: colour-blind-safe colours when asked for.
    const Acessibilidade marcas(Services().preferences);
    const Acessibilidade::Marca marcaCerta = marcas.MarcaResposta(true);
    const Acessibilidade::Marca marcaErrada = marcas.MarcaResposta(false);
    if (contou) {
        Tocar(certa ? somCerta : somErrada);
        if (engine::ScreenFlash* f = flash.Get())
            f->Flash(certa ? marcaCerta.cor : marcaErrada.cor);
    }
    engine::Text* t = txtFeedback.Get();
    if (!t) return;
    HudTimerAndPoints* h = Hud();
    if (!contou) {
        t->SetText("Resposta registada (sem pergunta para avaliar).");
        t->color = {1, 1, 1, 1};
    } else if (certa) {
        // The amounts come from the HUD, so the line agrees with what is added or taken there. The
        // cast cuts fractions: 2.5 would read as 2. Without a HUD it shows 0.
        t->SetText(std::string(marcaCerta.simbolo) + " Resposta certa! +" +
                   std::to_string(int(h ? h->pontosPorRespostaCerta : 0)) + " pontos");
        t->color = marcaCerta.cor;
    } else {
        std::string linha = std::string(marcaErrada.simbolo) + " Resposta errada! -" +
                            std::to_string(int(h ? h->pontosPorRespostaErrada : 0)) + " pontos";
        if (!respostaCertaTexto.empty()) linha += "\nA resposta certa era " + respostaCertaTexto;
        t->SetText(linha);
        t->color = marcaErrada.cor;
    }
    t->GetGameObject().SetActive(true);
    StartRoutine(EsconderFeedback(++vezFeedback_));
}

engine::Routine PerguntaPopupController::EsconderFeedback(uint64_t vez) {
    co_await engine::WaitSeconds(segundosFeedback);
    // A later answer's line stays for its own time.
    if (vez != vezFeedback_) co_return;
    if (auto* t = txtFeedback.Get()) t->GetGameObject().SetActive(false);
}

void PerguntaPopupController::OcultarFeedback() {
    if (auto* t = txtFeedback.Get()) t->GetGameObject().SetActive(false);
}

// Meant for the mission's end, not for a pause: SeguirDepoisDaResposta gives back the controls and
// the proximity check, but does not turn spawning on again.
void PerguntaPopupController::PararMundo() {
    if (IMissionFlight* f = Flight()) {
        f->SetControloNave(false);
        f->SetProximidade(false);
        f->LibertarPonteiro();
        f->SetSpawn(false);
    }
}

// The one way to an end screen: summary, refusal, pending result, abandonment and the rest differ
// in the fields they fill. With terminar the mission is ended and the world stopped; without it
// the flags stay, so one end screen can follow another. The screen is taken by value because its
// action is moved to the button.
void PerguntaPopupController::MostrarEcraFim(EcraFim ecra) {
    if (ecra.terminar) {
        MissionState::Of(Services()) = {
            .MissaoAtiva = false, .PerguntaAberta = true, .MissaoTerminada = true};
        // No reply is awaited any longer: a question that still arrives finds the flag down and is
        // dropped.
        aReceberPergunta_ = aEnviarResposta_ = false;
        PararMundo();
        // The last answer's line would sit over the screen's title.
        OcultarFeedback();
    }
    if (ecra.pararRelogio)
        if (HudTimerAndPoints* h = Hud()) h->PararTempoMissao();
    if (ecra.esconderUfo)
        if (IMissionFlight* f = Flight()) f->SetUfoVisivel(false);
    // From here a press that reaches Validar leads to the results instead of being read as an
    // answer.
    mostrandoFim = true;
    SetTitulo(ecra.titulo);
    SetTexto(ecra.texto);
    MostrarToggles(false);
    // Without a value the three lines keep what they showed, which is how a summary's figures stay
    // visible under a later message. An array of empty strings clears them.
    if (ecra.linhas) SetLinhas(*ecra.linhas);
    SetAcao(std::move(ecra.acao), ecra.caption);
    MostrarPopup(true);
    FocarBotaoValidar();
}

// Ends the mission with its figures. The order matters: flags, the HUD's final result, the stored
// record, then the screen, since the record and the lines both read what the HUD has fixed.
void PerguntaPopupController::MostrarResumoFinal(const std::string& mensagem,
                                                 const std::string& titulo) {
    engine::Log::Info("MOSTRAR RESUMO FINAL");
    // Set before the HUD is touched, so that a call to ForcarFimPorPontosZero or
    // TerminadaPeloServidor from here on returns at once instead of starting a second summary.
    MissionState::Of(Services()) = {
        .MissaoAtiva = false, .PerguntaAberta = true, .MissaoTerminada = true};
    HudTimerAndPoints* h = Hud();
    if (h) h->TerminarMissaoFixarResultado();
    // Kept from the moment it is fixed: a game closed on this screen delivers it at the next
    // login.
    GuardarResultadoPendente();
    const bool justo = JogoJustoAtivo();
    std::array<std::string, 3> linhas;
    if (justo) {
        // The server's result is the mission's: shown once it is known, asked for at once.
        linhas = LinhasDoResultado();
    } else {
        int certas = MissionRun::Of(Services()).RespostasCertas;
        linhas = {"Respostas: " + engine::Contagem(certas, "certa", "certas") + " e " +
                      engine::Contagem(MissionAnswerLog::Of(Services()).GetErradas(certas),
                                       "errada", "erradas"),
                  "Nº total de pontos: " + std::to_string(h ? h->GetPontosFinais() : 0),
                  "Tempo total da missão: " +
                      HudTimerAndPoints::TextoTempoPopup(h ? h->GetTempoTotalFloat() : 0)};
    }
    MostrarEcraFim({.titulo = titulo, .texto = mensagem, .linhas = linhas, .acao = [this] {
                        StartRoutine(IrParaResultados());
                    }});
    // Started once the screen is up, because its outcome rewrites the screen's lines or replaces
    // the whole message.
    if (justo) StartRoutine(ObterResultadoDoServidor());
}

// Called twice for a fair summary: first by MostrarResumoFinal, usually before a result exists,
// when it gives a waiting text, and again by ObterResultadoDoServidor once the delivery has gone
// through.
std::array<std::string, 3> PerguntaPopupController::LinhasDoResultado() {
    const std::optional<FinalizarMissaoResponse>& r = JogoJustoEstado::Of(Services()).resultado;
    if (!r) return {kTextoAObterResultado, "", ""};
    // The device counts the replies it received, and the server may have counted more. With 4
    // replies here and 5 right answers there the difference is -1, which is shown as 0.
    int erradas =
        std::max(0, JogoJustoEstado::Of(Services()).respondidas - r->numero_respostas_certas);
    // The HUD's own figures go to the log for comparison; the lines returned below hold the
    // server's.
    if (HudTimerAndPoints* h = Hud())
        engine::Log::Info(
            "[PerguntaPopupController] Resultado do servidor: " +
            std::to_string(r->numero_pontos_total) + " pontos em " +
            HudTimerAndPoints::TextoTempoPopup(r->tempo_total / 100.0) +
            "; no HUD: " + std::to_string(h->GetPontosFinais()) + " pontos em " +
            HudTimerAndPoints::TextoTempoPopup(h->GetTempoTotalFloat()) + " (diferença: " +
            std::to_string(h->GetPontosFinais() - r->numero_pontos_total) + " pontos)");
    // The server's time is divided by 100 to match the HUD's: 12345 becomes 123.45 before it is
    // formatted.
    return {"Respostas: " + engine::Contagem(r->numero_respostas_certas, "certa", "certas") +
                " e " + engine::Contagem(erradas, "errada", "erradas"),
            "Nº total de pontos: " + std::to_string(r->numero_pontos_total),
            "Tempo total da missão: " + HudTimerAndPoints::TextoTempoPopup(r->tempo_total / 100.0)};
}

// Sends a fair mission's stored record as soon as its summary is up, without waiting for the
// button. It leaves if a delivery is running or already settled, or if the record is not a fair
// one waiting to be sent.
engine::Routine PerguntaPopupController::ObterResultadoDoServidor() {
    if (enviandoResultado || entregaJusta_) co_return;
    MissionPendingData record = MissionPersistence::Load(Services().preferences);
    if (!record.jogoJusto || !record.existeResultadoPendente) co_return;
    // Two flags for one delivery: enviandoResultado blocks any other sending, and
    // entregaJustaEmCurso_ lets IrParaResultados recognise this one and queue the ranking behind
    // it. Both come down as soon as the wait is over, before any way out.
    enviandoResultado = entregaJustaEmCurso_ = true;
    MissionDelivery delivery(GetWorld());
    MissionDelivery::Delivery envio = delivery.Deliver(std::move(record));
    MissionDelivery::Result entrega = co_await envio;
    enviandoResultado = entregaJustaEmCurso_ = false;
    if (entrega.kept == MissionDelivery::Kept::LoginLost) co_return;
    switch (entrega.outcome) {
        case MissionDelivery::Outcome::Delivered:
            // Kept so that a later press opens the results from this delivery instead of sending
            // the record again.
            entregaJusta_ = entrega;
            if (entrega.servidor) JogoJustoEstado::Of(Services()).resultado = entrega.servidor;
            SetLinhas(LinhasDoResultado());
            // Set by IrParaResultados when the player pressed the button during the delivery; the
            // press is honoured now.
            if (abrirAoEntregar_) delivery.AbrirResultados(entrega);
            break;
        case MissionDelivery::Outcome::Refused:
            entregaJusta_ = entrega;
            MostrarRecusa(entrega.message);
            break;
        case MissionDelivery::Outcome::Kept:
            MostrarPendente(entrega);
            break;
    }
}

// For a fair mission the server ends on its own. An answer may still be on its way, so the HUD's
// hold is released before the summary asks the HUD for its final result.
void PerguntaPopupController::TerminadaPeloServidor() {
    if (MissionState::Of(Services()).MissaoTerminada) return;
    if (HudTimerAndPoints* h = Hud()) h->ReterFim(false);
    MostrarResumoFinal(kMensagemIncompleta, kTituloIncompleta);
}

void PerguntaPopupController::RecusadaPeloServidor(const std::string& mensagem) {
    // The server knows no such session: there is nothing left to send.
    MissionEnd::Forget(Services(), MissionEnd::Pending::Clear);
    MostrarRecusa(mensagem, true);
}

void PerguntaPopupController::ForcarFimPorPontosZero() {
    if (MissionState::Of(Services()).MissaoTerminada) return;
    MostrarResumoFinal(kMensagemIncompleta, kTituloIncompleta);
}

// The prize's official end came during the mission. Unlike MostrarResumoFinal, this stores no
// result and sends nothing: the button goes back through VoltarSemRegistarResultado. The open
// question is dropped and the sending flag lowered.
void PerguntaPopupController::InterromperMissaoPorFimDeTempoOficial() {
    engine::Log::Info("[PerguntaPopupController] InterromperMissaoPorFimDeTempoOficial()");
    perguntaAtual.reset();
    enviandoResultado = false;
    MostrarEcraFim({.titulo = kTituloTerminada,
                    .texto = kMensagemTerminada,
                    .acao = [this] { VoltarSemRegistarResultado(); },
                    .caption = "Voltar",
                    .pararRelogio = true});
}

// Opens the ranking without a result. The session is loaded first because its ids stand in when
// the preferences hold none, and both ids are handed to ResultadosContext before the mission is
// forgotten.
void PerguntaPopupController::VoltarSemRegistarResultado() {
    auto& prefs = Services().preferences;
    MissionSessionRuntime::Of(Services()).EnsureLoaded(prefs);
    int premio =
        prefs.GetInt(PremioAtualRuntime::kChaveId, MissionSessionRuntime::Of(Services()).IdPremio);
    int usuario = prefs.GetInt(kChaveIdUsuario, MissionSessionRuntime::Of(Services()).IdUsuario);
    ResultadosContext::Of(Services()).Definir(Services().preferences, premio, usuario, false);
    // A fair mission's record goes with it: the mission is void, nothing is left to settle.
    MissionEnd::Forget(Services(),
                       JogoJustoAtivo() ? MissionEnd::Pending::Clear : MissionEnd::Pending::Keep);
    GetWorld().LoadScene(ResultadosContext::kRankingScene);
}

void PerguntaPopupController::MostrarSemMissao() {
    MostrarEcraFim({.titulo = kTituloSemMissao,
                    .texto = kMensagemSemMissao,
                    .acao = [this] { GetWorld().LoadScene(SceneNames::kMainMenuScene); },
                    .caption = "Voltar ao Menu",
                    .esconderUfo = true});
}

// Sets up the popup by hand instead of through MostrarEcraFim, which would mark it as an end
// screen. It can be shown again after each failed try; FecharSemPerguntas takes it down once there
// are questions.
void PerguntaPopupController::MostrarSemPerguntas(const std::string& motivo,
                                                  std::function<void()> tentarDeNovo) {
    // Nothing may open behind it; the mission is neither active nor over.
    MissionState::Of(Services()).PerguntaAberta = true;
    mostrandoSemPerguntas_ = true;
    MostrarPopup(true);
    SetTitulo(kTituloSemPerguntas);
    std::string porque = engine::IsBlank(motivo) ? std::string() : ": " + motivo;
    // Ends the reason with a single mark: "Sem rede" becomes ": Sem rede.", "Sem rede!" stays as
    // it is, and a blank reason leaves just the full stop.
    if (porque.empty() || (porque.back() != '.' && porque.back() != '!')) porque += '.';
    SetTexto(kMensagemSemPerguntas + porque + " A missão ainda não começou e o tempo não conta.");
    MostrarToggles(false);
    SetLinhas("", "", "");
    SetAcao(
        [this, tentarDeNovo = std::move(tentarDeNovo)] {
            SetTexto("A carregar perguntas...");
            // Off while the questions load, so one press starts one try. Showing this screen
            // again, or closing it, switches the button back on.
            if (engine::Button* b = btnValidar.Get()) b->interactable = false;
            if (tentarDeNovo) tentarDeNovo();
        },
        kCaptionTentarDeNovo);
    if (engine::Button* b = btnValidar.Get()) b->interactable = true;
    FocarBotaoValidar();
}

// Does nothing unless the no-questions screen is the one showing, so a call at another moment
// cannot close an open question or an end screen.
void PerguntaPopupController::FecharSemPerguntas() {
    if (!mostrandoSemPerguntas_) return;
    mostrandoSemPerguntas_ = false;
    MissionState::Of(Services()).PerguntaAberta = false;
    if (engine::Button* b = btnValidar.Get()) b->interactable = true;
    MostrarPopup(false);
}

// With terminar the mission ends here, so the clock stops and the three lines are blanked. Without
// it the flags, the clock and the lines are left as the earlier screen had them.
void PerguntaPopupController::MostrarRecusa(const std::string& mensagem, bool terminar) {
    // The server refused the result for good (a cancelled session, for instance): the delivery
    // kept nothing to send again, and the player is told why. After a summary its lines stay.
    MostrarEcraFim({.titulo = kTituloRecusado,
                    .texto = engine::IsBlank(mensagem)
                                 ? "O servidor não aceitou o resultado desta missão."
                                 : mensagem,
                    .linhas = terminar ? std::optional(std::array<std::string, 3>{}) : std::nullopt,
                    .acao = [this] { GetWorld().LoadScene(SceneNames::kJogarScene); },
                    .terminar = terminar,
                    .pararRelogio = terminar});
}

// Takes the player from a summary to the results. A fair delivery still running is left to open
// them itself; one already made is opened directly; otherwise the stored record is sent here, and
// the outcome leads to the results, to a refusal or to the pending screen.
engine::Routine PerguntaPopupController::IrParaResultados() {
    engine::Log::Info("IrParaResultados FOI CHAMADO");
    // A fair summary's delivery still under way: the ranking opens once it has delivered.
    if (enviandoResultado && entregaJustaEmCurso_) {
        abrirAoEntregar_ = true;
        co_return;
    }
    if (enviandoResultado) co_return;
    // A fair summary already delivered: the server holds the result the summary shows.
    if (entregaJusta_ && entregaJusta_->outcome == MissionDelivery::Outcome::Delivered) {
        MissionDelivery(GetWorld()).AbrirResultados(*entregaJusta_);
        co_return;
    }
    // Up for the whole delivery, so further presses leave early. Each way out after this point has
    // to lower it, or the button would stay dead.
    enviandoResultado = true;
    // The summary stored the result as it was fixed: that record is what goes.
    MissionPendingData record = MissionPersistence::Load(Services().preferences);
    std::string token = record.tokenSessao.value_or("");
    engine::Log::Info("IrParaResultados -> idUsuario: " + std::to_string(record.idUsuario));
    engine::Log::Info("IrParaResultados -> idPremio: " + std::to_string(record.idPremio));
    engine::Log::Info("IrParaResultados -> certas: " + std::to_string(record.respostasCertas));
    engine::Log::Info("IrParaResultados -> pontos: " + std::to_string(record.pontosAtuais));
    engine::Log::Info("IrParaResultados -> tempo: " +
                      FinalizarMissaoApi::FormatarTempo(record.tempoDecorrido));
    engine::Log::Info("IrParaResultados -> tokenSessao: [REDACTED]");
    // Slots count from 0 and are logged from 1. The answers are read with the ids' index, so
    // respostasDadas must be at least as long as perguntaIds.
    for (size_t slot = 0; slot < record.perguntaIds.size(); ++slot)
        engine::Log::Info("Log Pergunta " + std::to_string(slot + 1) +
                          " -> id_pergunta=" + std::to_string(record.perguntaIds[slot]) +
                          " | resposta_dada=" + record.respostasDadas[slot]);
    // A record is sent only with a pending result, a player, a prize and a session token. This can
    // happen after a summary without a session, for which GuardarResultadoPendente stores nothing.
    // The flag is lowered so the button still responds.
    if (!record.existeResultadoPendente || record.idUsuario <= 0 || record.idPremio <= 0 ||
        engine::IsBlank(token)) {
        engine::Log::Error("Sessão de missão inválida. Não foi possível finalizar com segurança.");
        enviandoResultado = false;
        co_return;
    }
    MissionDelivery delivery(GetWorld());
    MissionDelivery::Delivery envio = delivery.Deliver(std::move(record));
    MissionDelivery::Result entrega = co_await envio;
    enviandoResultado = false;
    // A refused login: the scene is leaving and the stored record waits for the next login.
    if (entrega.kept == MissionDelivery::Kept::LoginLost) co_return;
    bool entregue = entrega.outcome == MissionDelivery::Outcome::Delivered;
    engine::Log::Info("FINALIZAR MISSAO -> " + Flag(entregue) + " | " + entrega.message);
    if (entregue) {
        engine::Log::Info("IrParaSceneResultados FOI CHAMADO");
        delivery.AbrirResultados(entrega);
        co_return;
    }
    engine::Log::Error("Falha ao finalizar missão: " + entrega.message);
    // A refusal is final and is explained to the player; what is left after it is a record that
    // was kept and can be sent later.
    if (entrega.outcome == MissionDelivery::Outcome::Refused) {
        MostrarRecusa(entrega.message);
        co_return;
    }
    MostrarPendente(entrega);
}

// Turns the summary into a waiting screen without ending the mission a second time. Its button
// logs out and goes to the login, with the stored record left in place.
void PerguntaPopupController::MostrarPendente(const MissionDelivery::Result& entrega) {
    // The summary's lines stay: they are the result that waits.
    MostrarEcraFim({.titulo = kTituloPendente,
                    .texto = entrega.kept == MissionDelivery::Kept::TokenUnreadable
                                 ? std::string(MissionDelivery::kTokenIlegivel)
                                 : std::string(kMensagemPendente),
                    .linhas = std::nullopt,
                    .acao = [this] { StartRoutine(FazerLogoutParaLogin()); },
                    .caption = "Voltar",
                    .terminar = false});
}

// Writes the finished local mission to the preferences, from where IrParaResultados reads it back
// to send. It has to run after the HUD has fixed the result, since points and time are taken from
// there.
void PerguntaPopupController::GuardarResultadoPendente() {
    // A fair mission's record has been kept since GO, and holds no figure to fix.
    if (JogoJustoAtivo()) return;
    auto& prefs = Services().preferences;
    MissionSessionRuntime::Of(Services()).EnsureLoaded(prefs);
    // Without a mission session there is nothing the server could take: a record kept anyway
    // would wait on the device for good.
    if (!MissionSessionRuntime::Of(Services()).HasActiveSession(prefs)) return;
    // The stored record is loaded and then updated, so fields not set below keep their saved
    // values.
    MissionPendingData record = MissionPersistence::Load(prefs);
    record.existeMissaoAtiva = false;
    record.existeResultadoPendente = true;
    record.tokenSessao = MissionSessionRuntime::Of(Services()).TokenSessao;
    record.idUsuario = MissionSessionRuntime::Of(Services()).IdUsuario;
    record.idPremio = MissionSessionRuntime::Of(Services()).IdPremio;
    record.dataTerminoRaw = prefs.GetString(PremioAtualRuntime::kChaveDataTermino, "");
    HudTimerAndPoints* h = Hud();
    record.tempoDecorrido = h ? h->GetTempoTotalFloat() : 0;
    record.pontosAtuais = h ? h->GetPontosFinais() : 0;
    record.respostasCertas = MissionRun::Of(Services()).RespostasCertas;
    record.ultimoTimestampUtc = engine::FormatIsoUtc(Services().clock.UtcMillis());
    record.CopiarDoAnswerLog(MissionAnswerLog::Of(Services()));
    MissionPersistence::GuardarDonoAtual(prefs);
    MissionPersistence::Save(prefs, record);
}

// Offers a result left from before for sending. The action holds its own copy of the record and
// passes a fresh one to each try, so a failed delivery can be repeated from the same button.
void PerguntaPopupController::MostrarResultadoPendenteParaEnvio(const MissionPendingData& record) {
    enviandoResultado = false;
    EcraFim ecra{.titulo = kTituloPendente,
                 .acao = [this, record] { StartRoutine(TentarEnviarResultadoPendente(record)); },
                 .caption = "Validar",
                 .esconderUfo = true};
    if (record.jogoJusto) {
        // The server holds its figures: the device has only the answers it has not confirmed.
        ecra.texto = kMensagemPendenteJusta;
        ecra.linhas = std::array<std::string, 3>{
            "Respostas por confirmar: " + std::to_string(record.respostasPorConfirmar.size()), "",
            ""};
    } else {
        ecra.texto =
            "Existe um resultado pendente de envio. Clique em validar para tentar registá-lo.";
        ecra.linhas = std::array<std::string, 3>{
            "Respostas certas: " + std::to_string(record.respostasCertas),
            "Pontos: " + std::to_string(record.pontosAtuais),
            "Tempo total: " + HudTimerAndPoints::TextoTempoPopup(record.tempoDecorrido)};
    }
    MostrarEcraFim(std::move(ecra));
}

// The record comes by value because the routine outlives the call and gives it away to the
// delivery. A second press during a try is ignored; once the try is over the flag is down and the
// button can start another.
engine::Routine PerguntaPopupController::TentarEnviarResultadoPendente(MissionPendingData record) {
    if (enviandoResultado) co_return;
    enviandoResultado = true;
    // An expired mission is sent all the same: the server decides whether it still counts, and
    // the login's retry sends the same record, so the device never drops it on its own word.
    MissionDelivery delivery(GetWorld());
    MissionDelivery::Delivery envio = delivery.Deliver(std::move(record));
    MissionDelivery::Result entrega = co_await envio;
    enviandoResultado = false;
    // Delivered and refused each lead to another screen and end the routine. A kept record goes on
    // to the messages below, which change the text and leave the rest of the screen in place.
    switch (entrega.outcome) {
        case MissionDelivery::Outcome::Delivered:
            delivery.AbrirResultados(entrega);
            co_return;
        case MissionDelivery::Outcome::Refused:
            MostrarRecusa(entrega.message);
            co_return;
        case MissionDelivery::Outcome::Kept:
            break;
    }
    // The button still retries.
    switch (entrega.kept) {
        // For these two the screen's text stays as it was.
        case MissionDelivery::Kept::LoginLost:
        case MissionDelivery::Kept::NoClient:
            break;
        case MissionDelivery::Kept::Offline:
            SetTexto("Continua sem ligação à internet. O resultado mantém-se pendente.");
            break;
        case MissionDelivery::Kept::TokenUnreadable:
            SetTexto(MissionDelivery::kTokenIlegivel);
            break;
        default:
            SetTexto("Não foi possível enviar o resultado. Será tentado novamente mais tarde.");
            break;
    }
}

// Goes back to the login with or without the server. The server's logout is tried when there is a
// connection and an auth token; whatever comes of it, the local logout and the change of scene
// follow. The flag stays up to the end because this scene is being left.
engine::Routine PerguntaPopupController::FazerLogoutParaLogin() {
    if (enviandoResultado) co_return;
    enviandoResultado = true;  // one return at a time
    if (Services().reachability.IsReachable() &&
        SessionStore(Services().preferences).HasAuthToken()) {
        ApiStatusHolder holder;
        if (logoutServidor) {
            engine::Routine pedido = logoutServidor(holder.Callback());
            co_await pedido;
        }
        // Two different failures: finished is false when no reply reached the holder, and ok is
        // false when a reply came but reported an error.
        if (!holder.finished)
            engine::Log::Warning("[PerguntaPopupController] Logout não terminou corretamente.");
        else if (holder.ok)
            engine::Log::Info("[PerguntaPopupController] Logout servidor OK: " + holder.message);
        else
            engine::Log::Warning("[PerguntaPopupController] Logout servidor falhou: " +
                                 holder.message);
    } else {
        engine::Log::Warning(
            "[PerguntaPopupController] Sem internet ou sem auth_token. Logout servidor não foi "
            "possível; será feito logout local.");
    }
    // Keep leaves the undelivered result stored through the logout, so that it can be sent after
    // the next login.
    MissionEnd::Forget(Services(), MissionEnd::Pending::Keep);
    SessionStore(Services().preferences).LocalLogoutKeepingRememberMe();
    GetWorld().LoadScene(SceneNames::kLoginScene);
}

// Cancels the running mission's session on the server. It needs an active mission and a session;
// once an end screen has ended the mission, MissaoAtiva is false, so a finished result waiting for
// delivery is not cancelled by closing the app. The reason is taken by value because it is read
// again after the wait.
engine::Routine PerguntaPopupController::TentarCancelarSessaoAbandonada(std::string motivo) {
    if (cancelamentoEmCurso || !MissionState::Of(Services()).MissaoAtiva) co_return;
    auto& prefs = Services().preferences;
    MissionSessionRuntime::Of(Services()).EnsureLoaded(prefs);
    if (!MissionSessionRuntime::Of(Services()).HasActiveSession(prefs)) co_return;
    // Raised before the wait, because a phone can report lost focus and background one after the
    // other: the second call finds it up and leaves. The earlier checks return before this point,
    // so they have nothing to lower.
    cancelamentoEmCurso = true;
    ApiResultHolder<CancelarMissaoResponse> holder;
    if (CancelarMissaoApi* api = CancelarMissaoApi::GetOrCreateInstance(GetWorld())) {
        engine::Routine pedido = api->CancelarMissao(
            MissionSessionRuntime::Of(Services()).TokenSessao, motivo, holder.Callback());
        co_await pedido;
    }
    // The mission ends on the device once the server has confirmed. On a failure, or without a
    // reply, it stays active, and since the flag is lowered below, a later event can try again.
    if (holder.finished && holder.ok) {
        engine::Log::Info("[PerguntaPopupController] Sessão cancelada com sucesso: " +
                          holder.message);
        // A fair mission's record goes with its cancelled session.
        MissionEnd::Forget(
            Services(), JogoJustoAtivo() ? MissionEnd::Pending::Clear : MissionEnd::Pending::Keep);
        missaoAbandonada_ = true;
        // The player who comes back sees why the mission ended.
        MostrarEcraFim(
            {.titulo = kTituloAbandonada,
             .texto = motivo == kMotivoJogador ? kMensagemAbandonadaJogador : kMensagemAbandonada,
             .acao = [this] { GetWorld().LoadScene(SceneNames::kJogarScene); },
             .pararRelogio = true});
    } else {
        engine::Log::Warning("[PerguntaPopupController] Falha ao cancelar sessão abandonada: " +
                             holder.message);
    }
    cancelamentoEmCurso = false;
}

// Same routine as the app's own events; the reason passed here is what selects the player's
// version of the closing text.
void PerguntaPopupController::AbandonarPeloJogador() {
    StartRoutine(TentarCancelarSessaoAbandonada(kMotivoJogador));
}

void PerguntaPopupController::OnApplicationEvent(engine::AppEvent event) {
    // A desktop window that loses focus or is minimised keeps its mission: a notification or
    // another window must not cost a paid mission. The player leaves it by Escape or the close
    // button (MissionAbandonPanel). A phone's app leaving for the background still ends it.
    bool telefone = engine::Platform::IsPhone(Services().settings);
    switch (event) {
        case engine::AppEvent::Background:
            if (telefone) StartRoutine(TentarCancelarSessaoAbandonada(kMotivoBackground));
            break;
        case engine::AppEvent::FocusLost:
            if (telefone) StartRoutine(TentarCancelarSessaoAbandonada(kMotivoFoco));
            break;
        // Closing the game starts the cancellation on desktop and phone alike, with no check of
        // the platform. The routine is started, not waited for.
        case engine::AppEvent::Quit:
            StartRoutine(TentarCancelarSessaoAbandonada(kMotivoFechar));
            break;
        default:
            break;
    }
}

}  // namespace agente
