// Frame-rate cap per scene.
#include "game/menu/PerformanceLimiter.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace agente {

void PerformanceLimiter::Awake() {
    PerformanceLimiter* live = instance_.Get();
    if (live && live != this) {
        GetWorld().Destroy(&GetGameObject());
        return;
    }
    instance_ = this;
    if (GetGameObject().Parent() == nullptr)
        GetWorld().KeepAcrossScenes(&GetGameObject());
    else
        engine::Log::Warning(
            "[PerformanceLimiter] under another object it lives only as long as "
            "its scene");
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

void PerformanceLimiter::OnDestroy() { ouvindoCenas_ = false; }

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
