// The HTTP client: libcurl's multi interface, polled on the main thread once a frame and whenever
// the frame wait sees one of its sockets move.
//
// Send starts a request and never blocks; Poll (called by HttpPollService) moves every transfer on
// and completes the finished ones; Wait sleeps until a transfer's socket is ready or a deadline.
// TLS peers are always verified (the setting "http_ca_file" names a CA file; empty means the system
// store). A request without a time-out of its own gets "http_default_timeout_seconds". Plain http
// is accepted only for loopback hosts (localhost, 127.0.0.0/8, ::1); any other http URL fails at
// once. Redirects are not followed.
#pragma once
#include <memory>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

class Settings;

class HttpClient {
public:
    // `settings` gives the CA file of each request (read when it is sent); the client declares
    // its setting there.
    explicit HttpClient(Settings& settings);
    // Declares the client's settings ("http_ca_file"); call before a settings file is read.
    static void DeclareSettings(Settings& settings);

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request. A request that cannot be sent (a malformed URL, a scheme other than
    // https, plain http to another machine) comes back already done with the reason.
    std::unique_ptr<HttpTransfer> Send(HttpRequest request);
    // Moves every transfer on and completes the finished ones. Never blocks.
    void Poll();
    // Sleeps until a transfer in flight has something to do (bytes to read or write, a curl
    // timer due) or `seconds` pass, whichever comes first. Returns false at once, without
    // sleeping, when no transfer is in flight.
    bool Wait(double seconds);
    // Transfers in flight.
    int ActiveTransfers() const { return static_cast<int>(active_.size()); }

private:
    friend class HttpTransfer;
    // curl's write callback: appends to the transfer's body up to its cap.
    static size_t AppendBody(char* data, size_t size, size_t count, void* transfer);
    void Complete(HttpTransfer& transfer, int curlCode);
    void Remove(HttpTransfer& transfer);

    const Settings& settings_;
    void* multi_ = nullptr;
    std::vector<HttpTransfer*> active_;
};

}  // namespace engine
