// The on-screen keyboard fixes of a text input.
#include "game/menu/MobileInputFieldFix.h"

#include "engine/scene/GameObject.h"

namespace agente {

// Applies the input's settings and keeps one selection listener on it, so Configurar can run again
// from each lifecycle hook. Each selection while active starts a routine that places the caret two
// frames later.
engine::InputField* MobileInputFieldFix::Alvo() {
    if (!input) input = GetGameObject().GetComponent<engine::InputField>();
    return input.Get();
}

void MobileInputFieldFix::Configurar() {
    engine::InputField* f = Alvo();
    if (!f) return;
    f->onFocusSelectAll = false;
    f->restoreTextOnCancel = false;
    f->shouldActivateOnSelect = true;
    f->shouldHideMobileInput = true;
    f->caretColor = engine::Color::Black();
    f->customCaretColor = true;
    f->caretBlinkRate = 0.85f;
    f->caretWidth = 2;
    f->richText = false;
    // Already listening to this input; a second listener would run AoSelecionar twice per
    // selection.
    if (ligado_.Get() == f) return;
    if (auto* old = ligado_.Get()) old->onSelect.RemoveListener(listener_);
    ligado_ = f;
    listener_ = f->onSelect.AddListener([this] { AoSelecionar(); });
}

void MobileInputFieldFix::AoSelecionar() {
    if (!IsActiveAndEnabled()) return;
    // A new selection restarts the two-frame wait instead of leaving two routines running.
    if (rotina_) StopRoutine(rotina_);
    rotina_ = StartRoutine(FocarDepois(input));
}

engine::Routine MobileInputFieldFix::FocarDepois(engine::Handle<engine::InputField> alvo) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // Resolved after the wait, because the input may be gone by then.
    engine::InputField* f = alvo.Get();
    if (!f) co_return;
    f->Activate();
    int fim = f->Length();
    f->SetCaretPosition(fim);
    f->SetSelection(fim, fim);
    f->ForceLabelUpdate();
    f->shouldHideMobileInput = true;
}

void MobileInputFieldFix::OnDestroy() {
    if (auto* f = ligado_.Get()) f->onSelect.RemoveListener(listener_);
}

}  // namespace agente
