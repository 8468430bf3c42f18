// An object that exists only on phones: hidden on the desktops it is told to hide on (all three
// by default) and, when asked, in the development preview; checked when created and again on the
// first frame.
#pragma once
#include "engine/scene/Component.h"

namespace agente {

class MobileOnlyUI : public engine::Component {
public:
    bool esconderEmWindows = true;
    bool esconderEmMac = true;
    bool esconderEmLinux = true;
    bool esconderNoEditor = false;

    // Shows or hides the object for this platform (builders that change the fields after adding
    // the component call it again).
    void AplicarVisibilidade();

protected:
    void Awake() override { AplicarVisibilidade(); }
    void Start() override { AplicarVisibilidade(); }
};

}  // namespace agente
