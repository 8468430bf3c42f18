// Tab order and the main button of a form.
#include "engine/ui/FormNavigation.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

// Enabled forms, oldest first.
std::vector<Handle<FormNavigation>>& EnabledForms() {
    // Built on first use, so it exists whenever the first form is enabled.
    static std::vector<Handle<FormNavigation>> forms;
    return forms;
}

bool Usable(const FormNavigation* form) {
    return form && form->IsActiveAndEnabled() && !form->GetGameObject().Frozen();
}

}  // namespace

bool FormNavigation::Holds(const Selectable* control) const {
    // Without this check a null control would match any handle whose target is gone.
    if (!control) return false;
    if (mainButton.Get() == control) return true;
    return std::any_of(fields.begin(), fields.end(),
                       [&](const Handle<Selectable>& f) { return f.Get() == control; });
}

bool FormNavigation::MoveFocus(bool backwards) {
    const int n = static_cast<int>(fields.size());
    if (n == 0) return false;
    Selectable* focused = Selectable::Focused(GetWorld());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (focused && fields[size_t(i)].Get() == focused) at = i;
    const int step = backwards ? -1 : 1;
    int i = at >= 0 ? at : (backwards ? n : -1);
    for (int tried = 0; tried < n; ++tried) {
        i = ((i + step) % n + n) % n;
        Selectable* next = fields[size_t(i)].Get();
        if (!next || !next->IsInteractable()) continue;
        // Back round to the focused field: it is the only one that can take the focus.
        if (next == focused) return true;
        if (auto* input = dynamic_cast<InputField*>(focused); input && input->IsEditing())
            input->Deactivate();
        next->Select();
        if (auto* input = dynamic_cast<InputField*>(next)) input->Activate();
        return true;
    }
    return false;
}

bool FormNavigation::PressMainButton() {
    Button* button = mainButton.Get();
    if (!button || !button->IsInteractable()) return false;
    return button->Click();
}

FormNavigation* FormNavigation::Current(const World& world) {
    auto& forms = EnabledForms();
    forms.erase(std::remove_if(forms.begin(), forms.end(),
                               [](const Handle<FormNavigation>& f) { return !f; }),
                forms.end());
    Selectable* focused = Selectable::Focused(world);
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (Usable(it->Get()) && (*it)->Holds(focused)) return it->Get();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (Usable(it->Get())) return it->Get();
    return nullptr;
}

void FormNavigation::OnEnable() {
    // Appending keeps the list in order of enabling, so a form that is disabled and enabled again
    // becomes the newest.
    EnabledForms().push_back(Handle<FormNavigation>(this));
}

void FormNavigation::OnDisable() {
    auto& forms = EnabledForms();
    forms.erase(
        std::remove_if(forms.begin(), forms.end(),
                       [this](const Handle<FormNavigation>& f) { return !f || f.Get() == this; }),
        forms.end());
}

}  // namespace engine
