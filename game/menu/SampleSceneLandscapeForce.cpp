// Landscape held for a dozen frames, portrait given back at the scene's end.
#include "game/menu/SampleSceneLandscapeForce.h"

#include "engine/core/Platform.h"

namespace agente {

// Puts the screen in landscape and keeps asking for it over several frames. Regained focus and the
// header's hooks lead to ForcarPaisagem, which narrows the allowed orientations and then starts
// the repeating routine, whose id stays in rotina_.
void SampleSceneLandscapeForce::OnApplicationEvent(engine::AppEvent event) {
    if (event == engine::AppEvent::FocusGained && IsActiveAndEnabled()) ForcarPaisagem();
}

void SampleSceneLandscapeForce::ForcarPaisagem() {
    engine::Platform::SetAllowed({.portrait = false,
                                  .portraitUpsideDown = false,
                                  .landscapeLeft = true,
                                  .landscapeRight = true});
    // The earlier run is stopped first, so overlapping triggers restart the count instead of
    // running side by side.
    if (rotina_) StopRoutine(rotina_);
    rotina_ = StartRoutine(RotinaPaisagem());
}

engine::Routine SampleSceneLandscapeForce::RotinaPaisagem() {
    for (int i = 0; i < kQuadrosForcados; ++i) {
        // The first pass does not wait, so twelve requests span eleven waits.
        if (i > 0) co_await engine::NextFrame();
        engine::Platform::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    }
}

void SampleSceneLandscapeForce::OnDestroy() {
    engine::Platform::SetAllowed({.portrait = true,
                                  .portraitUpsideDown = false,
                                  .landscapeLeft = false,
                                  .landscapeRight = false});
    engine::Platform::SetOrientation(engine::ScreenOrientation::Portrait);
}

}  // namespace agente
