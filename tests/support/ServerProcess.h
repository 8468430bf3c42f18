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
    // Starts the server with the demo seed; extra arguments are appended. Check Started().
    explicit ServerProcess(std::vector<std::string> extraArgs = {"--auto-confirm"});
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
    // with other options, e.g. a shifted clock); the port changes. Check Started().
    void Restart(std::vector<std::string> extraArgs);
    // Everything the server printed since it last started.
    std::string Output() const;
    // Runs `agente-server admin ARGS… --db DB` to its end; returns its exit status.
    int Admin(const std::vector<std::string>& args) const;

    static std::string BinaryPath();

private:
    void Launch(const std::vector<std::string>& extraArgs);

    TempDir dir_;
    std::string db_, outbox_, error_;
    int pid_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
