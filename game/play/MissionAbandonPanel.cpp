// The abandon panel and the out-of-focus overlay.
#include "game/play/MissionAbandonPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/play/IMissionFlight.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"

namespace agente {

IMissionFlight* MissionAbandonPanel::Flight() {
    if (!flight)
        flight = dynamic_cast<engine::Component*>(GetWorld().FindObjectOfType<IMissionFlight>());
    return dynamic_cast<IMissionFlight*>(flight.Get());
}

bool MissionAbandonPanel::MissaoEmJogo() {
    return !MissionState::Of(Services()).MissaoTerminada;
}

bool MissionAbandonPanel::Aberto() const {
    const engine::GameObject* p = painel.Get();
    return p && p->ActiveSelf();
}

void MissionAbandonPanel::Start() {
    engine::Handle<MissionAbandonPanel> self(this);
    if (auto* b = btnContinuar.Get())
        b->onClick.AddListener([self] {
            if (auto* m = self.Get()) m->Continuar();
        });
    if (auto* b = btnAbandonar.Get())
        b->onClick.AddListener([self] {
            if (auto* m = self.Get()) m->Abandonar();
        });
    MostrarForaDoJogo(false);
}

void MissionAbandonPanel::Abrir(bool fecharJanela) {
    engine::GameObject* p = painel.Get();
    if (!p || abandonando_) return;
    // A close pressed while the panel is open for Escape turns it into the close's question.
    fecharJanela_ = fecharJanela || (fecharJanela_ && p->ActiveSelf());
    if (auto* t = txtAviso.Get()) t->SetText(fecharJanela_ ? kAvisoFechar : kAviso);
    if (auto* b = btnAbandonar.Get()) {
        b->interactable = true;
        if (auto* l = b->Label()) l->SetText(fecharJanela_ ? kCaptionFechar : kCaptionAbandonar);
    }
    if (auto* b = btnContinuar.Get()) b->interactable = true;
    p->SetActive(true);
    if (IMissionFlight* f = Flight()) f->LibertarPonteiro();
}

void MissionAbandonPanel::Fechar() {
    if (auto* p = painel.Get()) p->SetActive(false);
    fecharJanela_ = false;
}

void MissionAbandonPanel::Continuar() {
    if (abandonando_) return;
    Fechar();
    // Back to flying: the pointer steers again; a question keeps it free for its answers.
    if (MissionState::Of(Services()).MissaoAtiva && !MissionState::Of(Services()).PerguntaAberta)
        if (IMissionFlight* f = Flight()) f->CapturarPonteiro();
}

void MissionAbandonPanel::Abandonar() {
    if (abandonando_ || !Aberto()) return;
    if (fecharJanela_) {
        // The quit cancels the session with the close's reason, within its grace.
        engine::Log::Info("[MissionAbandonPanel] O jogador abandonou a missão ao fechar a janela.");
        GetWorld().RequestQuit();
        return;
    }
    engine::Log::Info("[MissionAbandonPanel] O jogador abandonou a missão.");
    PerguntaPopupController* popup = popupController.Get();
    if (!popup) popup = GetWorld().FindObjectOfType<PerguntaPopupController>();
    if (!popup) return;
    abandonando_ = true;
    if (auto* b = btnAbandonar.Get()) b->interactable = false;
    if (auto* b = btnContinuar.Get()) b->interactable = false;
    if (auto* t = txtAviso.Get()) t->SetText(kAbandonando);
    popupController = popup;
    popup->AbandonarPeloJogador();
    StartRoutine(EsperarCancelamento());
}

engine::Routine MissionAbandonPanel::EsperarCancelamento() {
    co_await engine::NextFrame();
    // The predicate refers to the frame's own handle: g++ 12 destroys a closure built inside the
    // co_await expression twice, and a copy of the handle there released its token once too often.
    engine::Handle<PerguntaPopupController> popup = popupController;
    co_await engine::WaitUntil([&popup] { return !popup || !popup->cancelamentoEmCurso; });
    abandonando_ = false;
    if (!popup || popup->MissaoAbandonada()) {
        // The popup now says the mission was abandoned, and leads back to the list.
        Fechar();
        co_return;
    }
    if (auto* t = txtAviso.Get()) t->SetText(kFalhou);
    if (auto* b = btnAbandonar.Get()) b->interactable = true;
    if (auto* b = btnContinuar.Get()) b->interactable = true;
}

void MissionAbandonPanel::Update() {
    if (Aberto() && !abandonando_ && !MissaoEmJogo()) Fechar();  // the mission ended under it
    if (!Services().input.GetKeyDown(engine::Key::Escape)) return;
    if (Aberto()) {
        Continuar();
    } else if (MissionState::Of(Services()).MissaoAtiva && MissaoEmJogo() &&
               !engine::Platform::IsPhone(Services().settings)) {
        Abrir(false);
    }
}

void MissionAbandonPanel::OnApplicationEvent(engine::AppEvent event) {
    if (engine::Platform::IsPhone(Services().settings)) return;
    if (event == engine::AppEvent::FocusLost) MostrarForaDoJogo(MissaoEmJogo());
    if (event == engine::AppEvent::FocusGained) MostrarForaDoJogo(false);
}

bool MissionAbandonPanel::OnCloseRequested() {
    if (!MissaoEmJogo() || !painel) return false;
    Abrir(true);
    return true;
}

void MissionAbandonPanel::MostrarForaDoJogo(bool mostrar) {
    if (auto* o = foraDoJogo.Get()) o->SetActive(mostrar);
}

}  // namespace agente
