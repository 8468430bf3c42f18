// One request of a server client: what to send and which lines to log around it.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"
#include "game/net/ApiFrameOptions.h"

namespace agente {

struct ApiRequest {
    engine::HttpRequest::Method method = engine::HttpRequest::Method::Get;
    std::string url;
    // GET query parameters, appended in order as "?a=1&b=2" (values percent-encoded).
    std::vector<std::pair<std::string, std::string>> query;
    // POST fields in order; the FormField auth style puts "auth_token" before them.
    std::vector<std::pair<std::string, std::string>> form;
    AuthStyle auth = AuthStyle::None;
    double timeoutSeconds = 0;
    // This request's outcome style, when it differs from its client's (one endpoint of a client
    // that passes its record on a refusal).
    std::optional<OutcomeStyle> outcome;

    // Logged before sending: urlLogPrefix + the URL (through Redact when the client says so);
    // then each of logLines. Empty prefix: no URL line.
    std::string urlLogPrefix;
    std::vector<std::string> logLines;
    // Logged when a body arrives: answerLogPrefix + the body (through Redact when the client
    // says so), or + its length alone when answerLengthOnly. Empty prefix: no line.
    std::string answerLogPrefix;
    bool answerLengthOnly = false;

    static ApiRequest Get(std::string url) {
        ApiRequest r;
        r.url = std::move(url);
        return r;
    }
    static ApiRequest Post(std::string url) {
        ApiRequest r;
        r.method = engine::HttpRequest::Method::Post;
        r.url = std::move(url);
        return r;
    }
    ApiRequest& Query(std::string name, std::string value) {
        query.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    ApiRequest& Field(std::string name, std::string value) {
        form.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    ApiRequest& Auth(AuthStyle style) {
        auth = style;
        return *this;
    }
    ApiRequest& LogUrl(std::string prefix) {
        urlLogPrefix = std::move(prefix);
        return *this;
    }
    ApiRequest& LogLine(std::string line) {
        logLines.push_back(std::move(line));
        return *this;
    }
    ApiRequest& LogAnswer(std::string prefix) {
        answerLogPrefix = std::move(prefix);
        return *this;
    }
    ApiRequest& Outcome(OutcomeStyle style) {
        outcome = style;
        return *this;
    }
    // The answers of the account routes carry the session token or echo what the player typed,
    // and a body cut short or oddly spelt could slip past redaction: only their length is logged.
    ApiRequest& LogAnswerLength(std::string prefix) {
        answerLogPrefix = std::move(prefix);
        answerLengthOnly = true;
        return *this;
    }
    ApiRequest& Timeout(double seconds) {
        timeoutSeconds = seconds;
        return *this;
    }
};

}  // namespace agente
