// Frame-rate cap per scene.
#include "game/menu/PerformanceLimiter.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace agente {

// Sets the frame-rate target by comparing the scene's name with nomeCenaGameplay, so a name that
// is not an exact match gets the menu cap. Awake applies it once and notes the current load count,
// which lets OnSceneLoaded skip the load the object was created in.
void PerformanceLimiter::Awake() {
    // A later copy leaves here with ouvindoCenas_ still false, so it changes no setting and
    // ignores scene loads.
    if (!Claim(this)) return;
    engine::Platform::SetVSync(false);
    AplicarLimite(GetWorld().CurrentSceneName());
    ouvindoCenas_ = true;
    cargaCriacao_ = GetWorld().SceneLoadCount();
}

void PerformanceLimiter::OnSceneLoaded(const std::string& sceneName) {
    // Made by a scene's builder, it has applied that scene's cap already.
    if (!ouvindoCenas_ || GetWorld().SceneLoadCount() == cargaCriacao_) return;
    AplicarLimite(sceneName);
}

void PerformanceLimiter::OnDestroy() {
    ouvindoCenas_ = false;
}

void PerformanceLimiter::AplicarLimite(const std::string& sceneName) {
    if (sceneName == nomeCenaGameplay) {
        engine::Platform::SetTargetFrameRate(fpsGameplay);
        engine::Log::Info("[PerformanceLimiter] Gameplay -> " + std::to_string(fpsGameplay) +
                          " FPS");
    } else {
        engine::Platform::SetTargetFrameRate(fpsMenus);
        engine::Log::Info("[PerformanceLimiter] Menus/UI -> " + std::to_string(fpsMenus) + " FPS");
    }
}

}  // namespace agente
