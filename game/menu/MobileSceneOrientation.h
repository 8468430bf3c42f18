// Turns the screen to landscape in the gameplay scene and to portrait in every other scene, on
// the first frame, when the app regains focus and after every scene load. One shared instance
// lives across scenes; a later copy removes its whole object as soon as it is created.
#pragma once
#include <cstdint>
#include <string>

#include "engine/async/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SingleInstance.h"
#include "game/nav/SceneNames.h"

namespace agente {

class MobileSceneOrientation : public engine::Component,
                               public engine::SingleInstance<MobileSceneOrientation> {
public:
    std::string sampleSceneName = SceneNames::kSampleScene;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationEvent(engine::AppEvent event) override;
    void OnSceneLoaded(const std::string& sceneName) override;

private:
    // Replaces the running orientation routine by one for `sceneName`.
    void AplicarOrientacao(const std::string& sceneName);
    engine::Routine RotinaOrientacao(std::string sceneName);

    uint64_t rotina_ = 0;
    bool ouvindoCenas_ = false;
};

}  // namespace agente
