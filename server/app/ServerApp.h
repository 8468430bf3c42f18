// One running server: opens and migrates the database, applies the seed, binds the address and
// serves. `agente-server` runs it in main; tests run it in-process on port 0.
#pragma once
#include <memory>
#include <string>
#include <thread>

#include "server/app/ServerOptions.h"
#include "server/core/Result.h"
#include "server/http/ApiServer.h"
#include "server/http/ServerContext.h"

namespace agente::server {

class ServerApp {
public:
    explicit ServerApp(ServerOptions options);
    ~ServerApp();

    // Everything up to listening; a failure with the reason.
    Status Start();
    int Port() const;
    // "http://127.0.0.1:PORT" (https with TLS).
    std::string BaseUrl() const;
    ServerContext& Context() { return *ctx_; }
    // The HTTP front after Start() (in-process callers answer requests through it).
    ApiServer& Api() { return *server_; }

    // Serves on this thread until Stop().
    void Serve();
    // Serves on a thread of its own (tests).
    void ServeInBackground();
    void Stop();

    // Opens a connection pool on the --db file or URL and migrates it (also used by the admin
    // commands).
    static Status OpenDatabase(ServerContext& ctx, const std::string& db, int connections);

private:
    ServerOptions options_;
    std::unique_ptr<ServerContext> ctx_;
    std::unique_ptr<ApiServer> server_;
    std::thread thread_;
};

}  // namespace agente::server
