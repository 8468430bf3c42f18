// agente-server run as a program by the tests: started as a child on port 0 (its real port read
// from the one line it prints), spoken to over HTTP, stopped with SIGTERM or killed outright.
#pragma once
#include <sys/types.h>

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace agente::server::test {

extern const std::string kServerBinary;

// The argv of posix_spawn for `args` (pointing into them).
std::vector<char*> Argv(std::vector<std::string>& args);
// Runs agente-server with `args` to its end, its output in the file `output`; its exit code.
int RunProgram(std::vector<std::string> args, const std::string& output);
// The same for any program: argv[0] is its path (or a name looked up on PATH).
int RunCommand(std::vector<std::string> argv, const std::string& output);
std::string ReadFile(const std::string& path);

class ChildServer {
public:
    ChildServer() = default;
    ChildServer(const ChildServer&) = delete;
    ChildServer& operator=(const ChildServer&) = delete;
    ~ChildServer();

    // Starts it (the build's, or the program at `binary`) and waits (up to ten seconds) for its
    // first line; false when it never served. With `launcher`, that program runs the server: its
    // argv, then the server's path and args.
    bool Start(std::vector<std::string> args, const std::string& logFile,
               const std::string& binary = kServerBinary,
               const std::vector<std::string>& launcher = {});
    // SIGTERM, then the exit code and whatever else reached stdout.
    int Stop(std::string& rest);
    // SIGKILL: the process ends at once, in the middle of whatever it was doing.
    void Kill();

    int Port() const { return port_; }
    const std::string& FirstLine() const { return firstLine_; }
    nlohmann::json Get(const std::string& path);
    nlohmann::json Post(const std::string& path, const httplib::Params& params);

private:
    pid_t pid_ = 0;
    int out_ = -1;
    int port_ = 0;
    std::string firstLine_;
};

}  // namespace agente::server::test
