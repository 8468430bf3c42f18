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

namespace agente {

struct BackendLogOptions {
    bool redactUrl = false;
    bool redactAnswer = false;
};

class BackendRequest {
public:
    // Sends `request` and reports the HTTP response once, when it completes. Abandoned while
    // waiting (its owner went away), it reports nothing and the transfer is released.
    static engine::Routine Send(ApiRequest request, BackendLogOptions log,
                                std::function<void(const engine::HttpResponse&)> onResponse);

    // The HTTP request `request` stands for, the stored token applied.
    static engine::HttpRequest Build(const ApiRequest& request);
    // The URL with the query appended.
    static std::string FullUrl(const ApiRequest& request);
    // The stored session token (kept in the protected store).
    static std::string StoredToken();
    // Percent-encodes a query value (unreserved characters stay).
    static std::string EncodeQueryValue(std::string_view value);
};

}  // namespace agente
