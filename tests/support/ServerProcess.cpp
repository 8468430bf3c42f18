// agente-server as a child process for tests.
#include "tests/support/ServerProcess.h"

#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "tests/support/ChildProcess.h"

namespace testsupport {

std::string ServerProcess::BinaryPath() {
    return std::string(AGENTE_BINARY_DIR) + "/server/agente-server";
}

ServerProcess::ServerProcess(std::vector<std::string> extraArgs, Scoring scoring)
    : scoring_(scoring) {
    // Both paths lie in the temporary directory, so they outlive a Restart() and go when dir_ is
    // destroyed.
    db_ = dir_.File("server.db");
    outbox_ = dir_.File("outbox");
    Launch(extraArgs);
}

void ServerProcess::Restart(std::vector<std::string> extraArgs) {
    ChildProcess::Stop(pid_);
    pid_ = -1;
    // Launch() sets the port only on success, so without this reset a failed restart would leave
    // Started() true with the old port.
    port_ = 0;
    error_.clear();
    Launch(extraArgs);
}

std::string ServerProcess::Output() const {
    return ChildProcess::ReadFile(dir_.File("server.out"));
}

void ServerProcess::Launch(const std::vector<std::string>& extraArgs) {
    // The server's output goes to a file (a pipe left unread would stall or kill it).
    std::string outPath = dir_.File("server.out");
    // Port 0 has the system pick a free port, so the number is known only once the server prints
    // it.
    std::vector<std::string> args{BinaryPath(), "--port", "0",        "--db", db_,
                                  "--seed",     "demo",   "--outbox", outbox_};
    if (scoring_ == Scoring::Client) args.push_back("--client-scoring");
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = ChildProcess::Spawn(args, outPath);
    if (pid_ < 0) {
        error_ = "could not start " + BinaryPath();
        return;
    }
    // Wait for "agente-server: listening on http://127.0.0.1:PORT".
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const std::string marker = "listening on http://127.0.0.1:";
    while (std::chrono::steady_clock::now() < deadline) {
        out = ChildProcess::ReadFile(outPath);
        auto at = out.find(marker);
        if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
            port_ = std::atoi(out.c_str() + at + marker.size());
            break;
        }
        int status = 0;
        // WNOHANG makes this a poll. A match means the child has exited and is now reaped, so its
        // pid is dropped, as the system may reuse it.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Reached with no port after an early exit or the 20 second deadline; in the latter case pid_
    // stays set, so the destructor still stops the child.
    if (port_ <= 0) error_ = "agente-server did not report its port; it printed: " + out;
}

ServerProcess::~ServerProcess() {
    // Runs before the members are destroyed, so the stop comes before dir_ removes the database.
    ChildProcess::Stop(pid_);
}

int ServerProcess::Admin(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{BinaryPath(), "admin"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("--db");
    argv.push_back(db_);
    return ChildProcess::Run(argv, 30).exitCode;
}

}  // namespace testsupport
