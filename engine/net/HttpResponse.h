// What came back from one HTTP request: success, status, body, the transport's error text, and
// the server's clock as its Date header tells it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// Why a request failed, in the classes a player is told about.
enum class HttpFailure {
    None,
    NoConnection,  // never reached the server: refused, unknown host, TLS, a request not sent
    TimedOut,      // the time-out passed before the answer was complete
    HttpStatus,    // the server answered with a status of 400 or more
    BrokenAnswer,  // an answer arrived but could not be read (cut short, no status, garbled)
};

struct HttpResponse {
    // Connected, body received and status below 400.
    bool ok = false;
    // The HTTP status, 0 when none was received.
    long status = 0;
    // The body as received (pictures too); empty when none or when the transfer failed. It keeps
    // at least kBodyReadRoom bytes of spare capacity past its end, so the JSON reader (which
    // reads by blocks past a text's end) parses it where it lies instead of copying it first.
    std::string body;
    static constexpr size_t kBodyReadRoom = 64;
    // The transport's error text, or for a status of 400 or more "HTTP/1.1 " + status + " " +
    // reason phrase (e.g. "HTTP/1.1 500 Internal Server Error"). Never holds the URL.
    std::string error;
    HttpFailure failure = HttpFailure::None;

    // The answer's Date header (UTC milliseconds, whole seconds), when it had a readable one.
    std::optional<int64_t> dateUtcMillis;
    // When the server wrote that Date, as near as the client can tell: after the request was
    // sent and before the answer's first byte came back. From the middle of that span to the
    // answer's end, and half the span, in milliseconds.
    int64_t dateAgeMillis = 0;
    int64_t dateSpreadMillis = 0;
};

// The server's UTC time when an answer ended, read from its Date header, and how far either way
// the reading may be off.
struct ServerTimeReading {
    int64_t utcMillis = 0;
    int64_t uncertaintyMillis = 0;
};
// From `response`'s Date: the header names a whole second, so it stands for that second's middle
// (half a second either way), written at the middle of the exchange; nothing without a readable
// Date.
std::optional<ServerTimeReading> ServerTimeAtAnswer(const HttpResponse& response);

// The reason phrase of an HTTP status ("Not Found" for 404); a generic phrase for the rest.
const char* HttpReasonPhrase(long status);
// "HTTP/1.1 " + status + " " + reason phrase.
std::string HttpStatusLine(long status);

}  // namespace engine
