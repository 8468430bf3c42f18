// The menu layout that follows the window's shape.
#include "game/menu/LayoutPorOrientacao.h"

#include "engine/core/Platform.h"
#include "engine/scene/World.h"
#include "engine/ui/LayoutRebuilder.h"

namespace agente {

bool LayoutPorOrientacao::EmPaisagem() {
    return engine::Platform::ScreenWidth() > engine::Platform::ScreenHeight();
}

void LayoutPorOrientacao::Start() {
    Aplicar(EmPaisagem());
}

void LayoutPorOrientacao::Update() {
    bool agora = EmPaisagem();
    if (!aplicado_ || agora != paisagem_) Aplicar(agora);
}

void LayoutPorOrientacao::Aplicar(bool paisagem) {
    // The first time, the scene's own first layout pass is still to come.
    bool refazer = aplicado_;
    paisagem_ = paisagem;
    aplicado_ = true;
    if (aplicar) aplicar(paisagem);
    if (refazer) engine::LayoutRebuilder::RebuildAll(GetWorld());
}

}  // namespace agente
