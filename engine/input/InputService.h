// The frame service that starts each frame of input: the app adds it to the world first, so the
// game reads this frame's presses from Start on.
#pragma once
#include "engine/input/Input.h"
#include "engine/scene/FrameService.h"

namespace engine {

class InputService : public FrameService {
public:
    explicit InputService(Input& input) : input_(input) {}
    void BeginFrame(World&) override { input_.BeginFrame(); }

private:
    Input& input_;
};

}  // namespace engine
