// Button clicks.
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"

namespace engine {

// Selects the button before its listeners run; Label goes through the children in order, searching
// each one's subtree.
bool Button::Click() {
    if (!IsInteractable()) return false;
    Select();
    onClick.Invoke();
    return true;
}

Text* Button::Label() const {
    for (auto* child : GetGameObject().Children())
        if (auto* t = child->GetComponentInChildren<Text>(true)) return t;
    return nullptr;
}

}  // namespace engine
