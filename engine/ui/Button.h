// A button: click listeners that run when it is clicked while interactable and shown. Click()
// is the call the renderer makes for a person's click, and the one tests and scripts make.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    // Runs the listeners; false (and nothing runs) when the button is not interactable or hidden.
    bool Click();
    // The button's caption: the first label among its children (hidden ones included).
    Text* Label() const;
};

}  // namespace engine
