// Cursor capture through the input's pointer lock.
#include "game/world/MouseCapture.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace agente {

void MouseCapture::CapturarMouse() {
    Services().input.SetPointerLocked(true);
}

void MouseCapture::LibertarMouse() {
    Services().input.SetPointerLocked(false);
}

void MouseCapture::Start() {
    if (capturarNoStart)
        CapturarMouse();
    else
        LibertarMouse();
}

void MouseCapture::Update() {
    const engine::Input& input = Services().input;
    // Both in one frame end captured.
    if (input.GetKeyDown(engine::Key::Escape)) LibertarMouse();
    if (input.GetMouseButtonDown(kBotaoDireito)) CapturarMouse();
}

}  // namespace agente
