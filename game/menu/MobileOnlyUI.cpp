// Phone-only visibility by platform.
#include "game/menu/MobileOnlyUI.h"

#include "engine/core/Platform.h"
#include "engine/scene/GameObject.h"

namespace agente {

// Hides the object when the current platform matches a switch that is on, and otherwise activates
// it.
void MobileOnlyUI::AplicarVisibilidade() {
    using engine::DesktopSystem;
    using engine::Platform;
    DesktopSystem system = Platform::System(Services().settings);
    bool esconder = (system == DesktopSystem::Windows && esconderEmWindows) ||
                    (system == DesktopSystem::MacOS && esconderEmMac) ||
                    (system == DesktopSystem::Linux && esconderEmLinux) ||
                    (Platform::IsDevelopmentPreview(Services().settings) && esconderNoEditor);
    // Sets both states, so a repeat call after turning esconderEmLinux off shows an object hidden
    // earlier on Linux.
    GetGameObject().SetActive(!esconder);
}

}  // namespace agente
