// A service the frame loop calls at fixed points of each frame: input, network polling, drawing.
#pragma once

namespace engine {

class World;

class FrameService {
public:
    virtual ~FrameService() = default;
    // After the clock advanced, before Start and the fixed steps (input is read here).
    virtual void BeginFrame(World&) {}
    // After Update, before routines resume (network completions are polled here).
    virtual void Poll(World&) {}
    // After LateUpdate.
    virtual void Draw(World&) {}
    // The world lets go of this service (RemoveService, or the world itself goes away).
    virtual void Detached(World&) {}
};

}  // namespace engine
