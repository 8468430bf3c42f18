// The HTTP front: listens on one address (plain or TLS), hands each request to its route with a
// database connection, serves the stored pictures, writes one log line per request with
// secrets masked, and answers JSON for every error status.
#pragma once
#include <memory>
#include <string>

#include "server/http/HttpLimits.h"
#include "server/http/HttpRequest.h"
#include "server/http/Reply.h"
#include "server/http/Router.h"
#include "server/http/ServerContext.h"

namespace agente::server {

class HttpListener;

class ApiServer {
public:
    // A request's body, form or not, chunked or not; a longer one is answered 413.
    static constexpr size_t kMaxBodyBytes = 1024 * 1024;
    // Runs of one request that lost a race with a concurrent transaction (or met a dropped
    // connection) before it is refused.
    static constexpr int kConflictAttempts = 12;

    ApiServer(ServerContext& ctx, Router router, HttpLimits limits = {});
    ~ApiServer();

    // Binds host:port (0 picks a free port); with a certificate and key, serves HTTPS.
    Status Bind(const std::string& host, int port, const std::string& tlsCert,
                const std::string& tlsKey);
    int Port() const { return port_; }
    bool Tls() const { return tls_; }
    // Serves until Stop() has answered every request already accepted; blocks the calling
    // thread.
    bool Run();
    // Stops accepting and lets Run() return once the connections are drained; safe from any
    // thread and more than once.
    void Stop();
    // True once Run() has begun serving (and after it has returned).
    bool IsRunning() const;
    // Answers one request already read, as a worker does (in-process callers and fuzzing).
    Reply Answer(const HttpRequest& req);

private:
    Reply ServeImage(const HttpRequest& req);

    ServerContext& ctx_;
    Router router_;
    HttpLimits limits_;
    std::unique_ptr<HttpListener> listener_;
    int port_ = 0;
    bool tls_ = false;
};

}  // namespace agente::server
