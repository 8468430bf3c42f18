// The frame service that polls the HTTP client once a frame, after Update and before routines
// resume, so a routine waiting on a transfer sees its completion in the same frame.
#pragma once
#include "engine/scene/FrameService.h"

namespace engine {

class HttpPollService : public FrameService {
public:
    void Poll(World& world) override;
};

}  // namespace engine
