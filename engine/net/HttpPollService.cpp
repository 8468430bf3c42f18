// Polls the process's HTTP client from the frame loop.
#include "engine/net/HttpPollService.h"

#include "engine/net/HttpClient.h"

namespace engine {

void HttpPollService::Poll(World&) {
    HttpClient::Instance().Poll();
}

}  // namespace engine
