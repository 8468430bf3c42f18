// The lower half of the request frame: builds the HTTP request (query, form, token), logs it,
// sends it, waits without blocking the frame loop, logs the answer and releases the transfer on
// every path. Calls made without a server client (the version check, the app configuration) use
// it directly; every server client reaches it through the frame.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/async/Routine.h"
#include "engine/net/HttpClient.h"
#include "game/net/ApiRequest.h"

namespace engine {
struct EngineServices;
class Preferences;
class World;
}  // namespace engine

namespace agente {

struct BackendLogOptions {
    bool redactUrl = false;
    bool redactAnswer = false;
};

class BackendRequest {
public:
    // Sends `request` through the HTTP client of `world`'s services, with the token stored in
    // its preferences, and reports the HTTP response once, when it completes. Abandoned while
    // waiting (its owner went away), it reports nothing and the transfer is released.
    static engine::Routine Send(engine::World& world, ApiRequest request, BackendLogOptions log,
                                std::function<void(const engine::HttpResponse&)> onResponse);

    // The HTTP request `request` stands for with the run's `services`: an endpoint path resolved
    // with their settings, the token stored in their preferences applied.
    static engine::HttpRequest Build(engine::EngineServices& services, const ApiRequest& request);
    // `url` with the request's query appended.
    static std::string FullUrl(std::string url, const ApiRequest& request);
    // The stored session token (kept in the protected store).
    static std::string StoredToken(engine::Preferences& prefs);
    // Percent-encodes a query value (unreserved characters stay).
    static std::string EncodeQueryValue(std::string_view value);
};

}  // namespace agente
