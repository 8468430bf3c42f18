// Reason phrases for the statuses a game server answers with, and the server time of an answer.
#include "engine/net/HttpResponse.h"

namespace engine {

// Puts HTTP statuses into words and estimates the server's clock from an answer. The phrase lookup
// returns string literals, so callers never free them, and it has an answer for every number,
// which lets the status line be built without a null check. The time estimate is separate and uses
// only the date fields of the response.
const char* HttpReasonPhrase(long status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            break;
    }
    // Statuses without a case of their own fall back to their class: 418 gives "Client Error", 599
    // "Server Error", and 0 or 302's unlisted neighbours such as 303 "Unknown Status".
    if (status >= 400 && status < 500) return "Client Error";
    if (status >= 500 && status < 600) return "Server Error";
    return "Unknown Status";
}

std::string HttpStatusLine(long status) {
    return "HTTP/1.1 " + std::to_string(status) + " " + HttpReasonPhrase(status);
}

std::optional<ServerTimeReading> ServerTimeAtAnswer(const HttpResponse& response) {
    if (!response.dateUtcMillis) return std::nullopt;
    // With a Date of 10000 ms, an age of 120 and a spread of 80, the reading is 10620 ms, give or
    // take 580.
    return ServerTimeReading{*response.dateUtcMillis + 500 + response.dateAgeMillis,
                             500 + response.dateSpreadMillis};
}

}  // namespace engine
