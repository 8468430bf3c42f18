// What came back from one HTTP request: success, status, body and the transport's error text.
#pragma once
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
    // The body as received (pictures too); empty when none or when the transfer failed.
    std::string body;
    // The transport's error text, or for a status of 400 or more "HTTP/1.1 " + status + " " +
    // reason phrase (e.g. "HTTP/1.1 500 Internal Server Error"). Never holds the URL.
    std::string error;
    HttpFailure failure = HttpFailure::None;
};

// The reason phrase of an HTTP status ("Not Found" for 404); a generic phrase for the rest.
const char* HttpReasonPhrase(long status);
// "HTTP/1.1 " + status + " " + reason phrase.
std::string HttpStatusLine(long status);

}  // namespace engine
