// The start countdown.
#include "game/play/MissionCountdownStart.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "game/play/HudTimerAndPoints.h"
#include "game/play/IMissionFlight.h"
#include "game/play/MissionState.h"

namespace agente {

// The interface is not itself a component, so the handle keeps the object as a Component and each
// call casts it back. The result is null when the scene has no flight world, which is why callers
// test it.
IMissionFlight* MissionCountdownStart::Flight() {
    if (!flight)
        flight = dynamic_cast<engine::Component*>(GetWorld().FindObjectOfType<IMissionFlight>());
    return dynamic_cast<IMissionFlight*>(flight.Get());
}

void MissionCountdownStart::Mostrar(const std::string& texto, float alpha) {
    if (auto* t = txtCountdown.Get()) {
        t->SetText(texto);
        t->color.a = alpha;
    }
}

void MissionCountdownStart::Tocar(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (auto* a = audioSource.Get(); a && clip) a->PlayOneShot(clip);
}

// Does nothing while a count is running or once one has finished. Otherwise it puts the world on
// hold and hands over to Contagem, which releases it at GO.
void MissionCountdownStart::Iniciar() {
    if (emContagem_ || terminou_) return;
    // Cleared before the routine starts, because a leftover MissaoTerminada would make Contagem
    // stop without reaching GO.
    MissionState::Of(Services()) = {
        .MissaoAtiva = false, .PerguntaAberta = false, .MissaoTerminada = false};
    if (!hud) hud = GetWorld().FindObjectOfType<HudTimerAndPoints>();
    if (IMissionFlight* f = Flight()) {
        f->SetControloNave(false);
        f->SetProximidade(false);
        f->SetBipProximidade(false);
        f->SetSetaVisivel(false);
        f->SetUfoVisivel(false);
        f->CongelarNave();
        f->LibertarPonteiro();
    }
    if (auto* root = countdownRoot.Get()) root->SetActive(true);
    if (auto* t = txtCountdown.Get()) t->GetGameObject().SetActive(true);
    // Set before the routine starts, so a second call cannot start another count beside it.
    emContagem_ = true;
    StartRoutine(Contagem());
}

void MissionCountdownStart::MostrarAviso(bool mostrar) {
    if (auto* t = txtAviso.Get()) {
        if (mostrar) t->SetText(aviso);
        t->GetGameObject().SetActive(mostrar && !aviso.empty());
    }
}

// The reference points into Contagem's frame, which stays alive because Contagem awaits this
// routine. It is written only at the end, so a mission that ends during the wait for GO leaves it
// at 0.
engine::Routine MissionCountdownStart::ContagemAteGo(double& segundosDesdeGo) {
    Mostrar(kTextoLigar, alphaNumeros);
    MostrarAviso(true);
    engine::WaitUntil conhecido([this] {
        return instanteGo().has_value() || MissionState::Of(Services()).MissaoTerminada;
    });
    co_await conhecido;
    // The wait also ends when the mission does, possibly with no GO known, so this check must
    // precede the dereference below.
    if (MissionState::Of(Services()).MissaoTerminada) co_return;
    const int64_t go = *instanteGo();
    int mostrado = 0;
    bool ufoColocado = false;
    // The time left is read again from the server's clock each frame, so a slow frame skips
    // numbers instead of delaying GO.
    for (int64_t falta = go - agoraServidor(); falta > 0; falta = go - agoraServidor()) {
        // Rounds up to whole seconds: 2001 ms left shows 3, 2000 shows 2 and 1 shows 1. A wait
        // longer than `startFrom` seconds holds the first number, and the inner max keeps the
        // clamp's bounds in order when `startFrom` is below 1.
        int n = std::clamp(int((falta + 999) / 1000), 1, std::max(1, startFrom));
        if (n != mostrado) {
            mostrado = n;
            Mostrar(std::to_string(n), alphaNumeros);
            Tocar(beepNormal);
            // The UFO is moved while still hidden, before GO shows it. If the frames skip number
            // 1, the check after the loop moves it instead.
            if (n == 1 && !ufoColocado) {
                if (IMissionFlight* f = Flight()) f->MoverUfo();
                ufoColocado = true;
            }
        }
        co_await engine::NextFrame();
    }
    // A GO that had already fallen when it was known: the UFO still goes where the server put it.
    if (!ufoColocado)
        if (IMissionFlight* f = Flight()) f->MoverUfo();
    // A GO that fell 1500 ms ago gives 1.5, which the HUD receives when it starts the mission.
    segundosDesdeGo = double(agoraServidor() - go) / 1000.0;
}

engine::Routine MissionCountdownStart::Contagem() {
    double segundosDesdeGo = 0;
    // The server's clock is followed only when both functions are set; otherwise the count runs on
    // local waits.
    if (instanteGo && agoraServidor) {
        engine::Routine numeros = ContagemAteGo(segundosDesdeGo);
        co_await numeros;
    } else {
        for (int i = startFrom; i > 0; --i) {
            Mostrar(std::to_string(i), alphaNumeros);
            Tocar(beepNormal);
            if (i == 1) {
                if (IMissionFlight* f = Flight()) f->MoverUfo();
            }
            co_await engine::WaitSeconds(tempoEntreNumeros);
        }
        // Asked only once the numbers are done; GO is then held back until the answer is true.
        if (prontoParaComecar && !prontoParaComecar()) {
            Mostrar(kTextoCarregar, alphaNumeros);
            engine::WaitUntil pronto([this] { return prontoParaComecar(); });
            co_await pronto;
        }
    }
    // An end screen that came up meanwhile (the official end passing) keeps the world still.
    if (MissionState::Of(Services()).MissaoTerminada) {
        if (auto* root = countdownRoot.Get()) root->SetActive(false);
        MostrarAviso(false);
        emContagem_ = false;
        // Counts as finished although GO never came, so Iniciar will not start again.
        terminou_ = true;
        co_return;
    }
    Mostrar("GO", alphaGo);
    Tocar(beepFinal);
    // Set ahead of `aoGo` and the HUD's start, so both already find the mission active.
    MissionState::Of(Services()).MissaoAtiva = true;
    if (aoGo) aoGo();
    if (IMissionFlight* f = Flight()) {
        f->SetSetaVisivel(true);
        f->SetUfoVisivel(true);
        // Undoes the freeze from Iniciar before the steering comes back on.
        f->LibertarNave();
        f->SetControloNave(true);
        f->CapturarPonteiro();
    }
    if (auto* h = hud.Get()) h->IniciarMissao(segundosDesdeGo);
    if (IMissionFlight* f = Flight()) {
        f->SetProximidade(true);
        f->SetBipProximidade(true);
    }
    // Play is already under way; this wait only keeps "GO" on screen for one more interval.
    co_await engine::WaitSeconds(tempoEntreNumeros);
    if (auto* root = countdownRoot.Get()) root->SetActive(false);
    if (auto* t = txtCountdown.Get()) t->GetGameObject().SetActive(false);
    MostrarAviso(false);
    // The mission may have ended during the wait, so the state is read again before the proximity
    // check and beep are switched on.
    if (IMissionFlight* f = Flight(); f && !MissionState::Of(Services()).MissaoTerminada) {
        f->SetProximidade(true);
        f->SetBipProximidade(true);
    }
    emContagem_ = false;
    terminou_ = true;
}

}  // namespace agente
