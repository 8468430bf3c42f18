// The command line of `agente-server` (serving; the admin subcommands parse their own).
#pragma once
#include <string>
#include <vector>

#include "server/core/Result.h"
#include "server/http/HttpLimits.h"
#include "server/http/TrustedProxies.h"

namespace agente::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string db;
    std::string seed;
    bool autoConfirm = false;
    std::string outbox;
    std::string tlsCert;
    std::string tlsKey;
    std::string publicUrl;
    std::string demoEmail;
    std::string demoPassword;
    bool quiet = false;
    // The log's file (rotated at 8 MB, three earlier files kept); empty: stderr.
    std::string logFile;
    // Database connections of this process; 0 for the default (cores + 4). With several
    // processes on one PostgreSQL database, their sum must fit its max_connections.
    int dbConnections = 0;
    // Seconds added to the server's clock (tests and demonstrations move past a prize's end).
    long long clockOffsetSeconds = 0;
    // Deadlines and connection caps of the HTTP front (the route workers follow
    // dbConnections).
    HttpLimits http;
    // Reverse proxies or balancers whose X-Forwarded-For header names the client.
    TrustedProxies trustedProxies;
    bool help = false;

    // Reads the arguments after the program name. The demo account's email and password are
    // also taken from AGENTE_DEMO_EMAIL and AGENTE_DEMO_PASSWORD (a password given on the
    // command line is visible to other users of the machine).
    static Result<ServerOptions> Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace agente::server
