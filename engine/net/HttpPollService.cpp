// Polls the run's HTTP client from the frame loop.
#include "engine/net/HttpPollService.h"

#include "engine/net/HttpClient.h"

namespace engine {

void HttpPollService::Poll(World&) {
    http_.Poll();
}

}  // namespace engine
