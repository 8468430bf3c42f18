// The frame-rate cap: lower in the menus than in gameplay, applied when the shared instance is
// created (which also turns vertical sync off) and after every scene load. One shared instance
// lives across scenes; a later copy removes its whole object as soon as it is created.
#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SingleInstance.h"
#include "game/nav/SceneNames.h"

namespace agente {

class PerformanceLimiter : public engine::Component,
                           public engine::SingleInstance<PerformanceLimiter> {
public:
    int fpsMenus = 30;
    int fpsGameplay = 60;
    std::string nomeCenaGameplay = SceneNames::kSampleScene;

protected:
    void Awake() override;
    void OnSceneLoaded(const std::string& sceneName) override;
    void OnDestroy() override;

private:
    void AplicarLimite(const std::string& sceneName);

    bool ouvindoCenas_ = false;
    int cargaCriacao_ = -1;  // the scene load during which it was created
};

}  // namespace agente
