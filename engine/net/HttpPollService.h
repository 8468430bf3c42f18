// The frame service that polls the run's HTTP client once a frame, after Update and before
// routines resume, so a routine waiting on a transfer sees its completion in the same frame; and
// the frame wait, which sleeps on the client's sockets so that a completion between two frames
// runs (callbacks, resumed routines, the requests they send) when it happens.
#pragma once
#include <chrono>

#include "engine/scene/FrameService.h"

namespace engine {

class HttpClient;

class HttpPollService : public FrameService {
public:
    using Clock = std::chrono::steady_clock;

    explicit HttpPollService(HttpClient& http) : http_(http) {}
    void Poll(World& world) override;
    // Sleeps until `deadline` (the next frame's start); each time a transfer's socket moves on
    // the way, runs the world's completions at once. Sleeps plainly while nothing is in flight.
    void WaitUntil(World& world, Clock::time_point deadline);

private:
    HttpClient& http_;
};

}  // namespace engine
