// Frame facts that components read: frame number, frame time, game time.
#pragma once
#include <cstdint>

namespace engine {

struct FrameTime {
    static constexpr double kFixedDeltaTime = 0.02;
    // One stall cannot advance the game by more than this in a single frame.
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;

    int64_t frameCount = 0;
    // Seconds of game time this frame (0.02 inside FixedUpdate; 0 while the app is away).
    double deltaTime = 0;
    // Game time since the world started; stands still while the app is away.
    double time = 0;
    // Wall seconds since the world started, away time included.
    double realTime = 0;
    double fixedDeltaTime = kFixedDeltaTime;
    bool inFixedStep = false;
    // How far (0..1) this frame has gone into the physics step that has not run yet: the time
    // left in the fixed-step accumulator over fixedDeltaTime. Drawing glides by it.
    double fixedStepFraction = 0;
};

}  // namespace engine
