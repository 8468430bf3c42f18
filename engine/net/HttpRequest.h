// One HTTP request as the game builds it: GET, or POST with form fields sent in the order given.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    // POST fields in this order, each name and value escaped and joined "a=1&b=2", sent as
    // application/x-www-form-urlencoded. An empty form sends an empty body.
    std::vector<std::pair<std::string, std::string>> form;
    // Extra request headers, e.g. {"Authorization", "Bearer x"}.
    std::vector<std::pair<std::string, std::string>> headers;
    // Whole-transfer limit in seconds; 0 means the setting "http_default_timeout_seconds" (30 s
    // unless set; a setting of 0 means no limit).
    double timeoutSeconds = 0;
    // This request's cap on the answer's body in bytes, below the setting "http_max_body_bytes"
    // (the smaller wins; 0: the setting's alone). Past it the transfer stops receiving and fails.
    size_t maxBodyBytes = 0;
};

}  // namespace engine
