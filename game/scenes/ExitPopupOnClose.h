// The window's close button on every screen: the screen's exit popup asks first ("Sair" /
// "Cancelar"), one made over the screen's canvas when the screen has none. Kept across scenes;
// a screen's own answer to the close (a mission's abandon panel) comes before it.
#pragma once
#include "engine/scene/Component.h"

namespace agente {

class ExitPopupOnClose : public engine::Component {
public:
    static constexpr const char* kName = "ExitPopupOnClose";

protected:
    bool OnCloseRequested() override;
};

// Places the kept object once per world.
void PlaceExitPopupOnClose(engine::World& world);

}  // namespace agente
