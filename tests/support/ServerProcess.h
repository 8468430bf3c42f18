// Runs agente-server as a child process on a free loopback port with a fresh database, for
// whole-flow tests; stops it at the end.
#pragma once
#include <string>
#include <vector>

#include "tests/support/GameHarness.h"

namespace testsupport {

// The demo account of the server's demo seed.
inline constexpr const char* kDemoEmail = "demo@agente.local";
inline constexpr const char* kDemoPassword = "agente123";

class ServerProcess {
public:
    // Fair play (the server's default: it draws, times and scores the mission), or the scoring
    // by the figures the client sends (`--client-scoring`): the plain protocol, which the flows
    // of a peer of that protocol and the `--fast` missions (frames faster than the server's
    // clock) run against.
    enum class Scoring { Fair, Client };

    // Starts the server with the demo seed; extra arguments are appended. Check Started().
    explicit ServerProcess(std::vector<std::string> extraArgs = {"--auto-confirm"},
                           Scoring scoring = Scoring::Fair);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return port_ > 0; }
    const std::string& Error() const { return error_; }
    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::string& DbPath() const { return db_; }
    const std::string& OutboxPath() const { return outbox_; }
    // Stops the server and starts it again on the same database with `extraArgs` (a restart
    // with other options, e.g. a shifted clock) and the same scoring; the port changes. Check
    // Started().
    void Restart(std::vector<std::string> extraArgs);
    // Everything the server printed since it last started.
    std::string Output() const;
    // Runs `agente-server admin ARGS… --db DB` to its end; returns its exit status.
    int Admin(const std::vector<std::string>& args) const;

    static std::string BinaryPath();

private:
    void Launch(const std::vector<std::string>& extraArgs);

    TempDir dir_;
    Scoring scoring_;
    std::string db_, outbox_, error_;
    int pid_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
