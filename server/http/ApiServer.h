// The HTTP front: listens on one address (plain or TLS), hands each request to its route with a
// database connection, serves the stored pictures, writes one log line per request with
// secrets masked, and answers JSON for every error status.
#pragma once
#include <httplib.h>

#include <memory>
#include <string>

#include "server/http/Router.h"
#include "server/http/ServerContext.h"

namespace agente::server {

class ApiServer {
public:
    static constexpr size_t kMaxBodyBytes = 1024 * 1024;
    // Runs of one request that lost a race with a concurrent transaction (or met a dropped
    // connection) before it is refused.
    static constexpr int kConflictAttempts = 12;

    ApiServer(ServerContext& ctx, Router router);
    ~ApiServer();

    // Binds host:port (0 picks a free port); with a certificate and key, serves HTTPS.
    bool Bind(const std::string& host, int port, const std::string& tlsCert,
              const std::string& tlsKey, std::string& error);
    int Port() const { return port_; }
    bool Tls() const { return tls_; }
    // Serves until Stop(); blocks the calling thread.
    bool Run();
    void Stop();
    bool IsRunning() const { return http_ && http_->is_running(); }
    // Answers one request already read, as a connection's worker would (in-process fuzzing).
    void Answer(const httplib::Request& req, httplib::Response& res) { Dispatch(req, res); }

private:
    void Dispatch(const httplib::Request& req, httplib::Response& res);
    void ServeImage(const httplib::Request& req, httplib::Response& res);

    ServerContext& ctx_;
    Router router_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
    bool tls_ = false;
};

}  // namespace agente::server
