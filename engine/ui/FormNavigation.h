// The keyboard path through one form: Tab and Shift+Tab move the focus along its fields in order
// (an input starts editing), Return presses its main button. The scene that builds a form puts
// one on the form's root object; the window's key handling finds it through Current().
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"

namespace engine {

class FormNavigation : public Component {
public:
    std::vector<Handle<Selectable>> fields;  // in Tab order; missing ones are skipped
    Handle<Button> mainButton;

    // Moves the focus to the next (or, backwards, the previous) field a person can use, after
    // the focused one or, when the focus is on none of them, from the start (or the end); it
    // wraps round. An input that takes the focus starts editing. False when no field can.
    bool MoveFocus(bool backwards);
    // Presses the main button when a person could (shown, interactable). False otherwise.
    bool PressMainButton();
    // Whether `control` is one of the fields or the main button.
    bool Holds(const Selectable* control) const;

    // The form the keys go to: the one holding the focused control, otherwise the most recently
    // enabled one that is shown; nullptr when there is none.
    static FormNavigation* Current(const World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
