// The options of `agente-server` (serving; the admin subcommands parse their own): one table
// that the command line, the configuration file of --config and --help all read, so an option
// declared once is in all three.
#pragma once
#include <functional>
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
    // Debug lines (the SQL statements of each request) in the log.
    bool debug = false;
    // The log's file (rotated at 8 MB, three earlier files kept); empty: stderr.
    std::string logFile;
    // The game's own protocol only: the client scores and gets the key (no fair play).
    bool clientScoring = false;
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
    // The file given with --config (empty: none was read).
    std::string configFile;
    bool help = false;

    // One option: `--name VALUE` on the command line, `name = VALUE` in the configuration file.
    // A switch takes no value on the command line and true or false in the file.
    struct Option {
        std::string name;
        std::string argument;      // the value's placeholder in --help; empty for a switch
        std::string defaultValue;  // as the file writes it; empty when none or derived
        std::string description;
        bool repeatable = false;  // values add up instead of being given once
        // Applies one value; a failure says why it is refused.
        std::function<Status(ServerOptions&, const std::string& value)> apply;
    };
    static const std::vector<Option>& Options();

    // The configuration file the installed service reads.
    static constexpr const char* kPackagedConfigFile = "/etc/agente-server.conf";

    // Reads the arguments after the program name and, with --config FILE, that file first: an
    // option given on the command line replaces the file's. An option given twice (not a
    // repeatable one) is refused, as is an unknown name or a bad line, naming the file and line.
    // The demo account's email and password are also taken from AGENTE_DEMO_EMAIL and
    // AGENTE_DEMO_PASSWORD (a password given on the command line is visible to other users).
    static Result<ServerOptions> Parse(const std::vector<std::string>& args);
    // The short usage printed after an error, and the whole help with every option.
    static const char* Usage();
    static std::string Help();
};

}  // namespace agente::server
