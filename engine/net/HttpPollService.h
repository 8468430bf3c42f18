// The frame service that polls the run's HTTP client once a frame, after Update and before
// routines resume, so a routine waiting on a transfer sees its completion in the same frame.
#pragma once
#include "engine/scene/FrameService.h"

namespace engine {

class HttpClient;

class HttpPollService : public FrameService {
public:
    explicit HttpPollService(HttpClient& http) : http_(http) {}
    void Poll(World& world) override;

private:
    HttpClient& http_;
};

}  // namespace engine
