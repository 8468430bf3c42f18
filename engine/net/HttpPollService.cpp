// Polls the run's HTTP client from the frame loop and between frames.
#include "engine/net/HttpPollService.h"

#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"

namespace engine {

void HttpPollService::Poll(World&) {
    http_.Poll();
}

void HttpPollService::WaitUntil(World& world, Clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0) return;
        if (!http_.Wait(left)) {
            std::this_thread::sleep_until(deadline);
            return;
        }
        world.RunCompletions();
    }
}

}  // namespace engine
