// Orientation per scene: landscape left (rotation between the two landscapes) in gameplay,
// portrait only elsewhere, always one frame after the trigger.
#include "game/menu/MobileSceneOrientation.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace agente {

// Three triggers (the first frame, regained focus, a scene load) lead to AplicarOrientacao, which
// keeps at most one orientation routine alive and hands it the scene's name. The routine waits a
// frame and then sets the allowed orientations before the current one. A copy that fails Claim
// leaves Awake with ouvindoCenas_ still false, so it ignores scene loads.
void MobileSceneOrientation::Awake() {
    if (!Claim(this)) return;
    ouvindoCenas_ = true;
}

void MobileSceneOrientation::Start() {
    AplicarOrientacao(GetWorld().CurrentSceneName());
}

void MobileSceneOrientation::OnDisable() {
    if (Instance(GetWorld()) == this) ouvindoCenas_ = false;
}

void MobileSceneOrientation::OnApplicationEvent(engine::AppEvent event) {
    if (event == engine::AppEvent::FocusGained && IsActiveAndEnabled())
        AplicarOrientacao(GetWorld().CurrentSceneName());
}

void MobileSceneOrientation::OnSceneLoaded(const std::string& sceneName) {
    if (ouvindoCenas_ && IsActiveAndEnabled()) AplicarOrientacao(sceneName);
}

void MobileSceneOrientation::AplicarOrientacao(const std::string& sceneName) {
    // The older routine is stopped first: one still waiting for its second frame could otherwise
    // set LandscapeLeft after a newer one had chosen Portrait.
    if (rotina_) StopRoutine(rotina_);
    rotina_ = StartRoutine(RotinaOrientacao(sceneName));
}

// The name is taken by value because the routine outlives the call, and the caller's string may be
// gone when it resumes.
engine::Routine MobileSceneOrientation::RotinaOrientacao(std::string sceneName) {
    using engine::Platform;
    using engine::ScreenOrientation;
    co_await engine::NextFrame();
    if (sceneName == sampleSceneName) {
        Platform::SetAllowed({.portrait = false,
                              .portraitUpsideDown = false,
                              .landscapeLeft = true,
                              .landscapeRight = true});
        Platform::SetOrientation(ScreenOrientation::AutoRotation);
        co_await engine::NextFrame();
        Platform::SetOrientation(ScreenOrientation::LandscapeLeft);
    } else {
        Platform::SetAllowed({.portrait = true,
                              .portraitUpsideDown = false,
                              .landscapeLeft = false,
                              .landscapeRight = false});
        Platform::SetOrientation(ScreenOrientation::Portrait);
    }
}

}  // namespace agente
