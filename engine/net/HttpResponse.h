// What came back from one HTTP request: success, status, body and the transport's error text.
#pragma once
#include <string>

namespace engine {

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
};

// The reason phrase of an HTTP status ("Not Found" for 404); a generic phrase for the rest.
const char* HttpReasonPhrase(long status);
// "HTTP/1.1 " + status + " " + reason phrase.
std::string HttpStatusLine(long status);

}  // namespace engine
