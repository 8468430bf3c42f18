// agente-server as a child process of the tests.
#include "tests/server/ChildServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

// Runs programs as children of the test process and talks to a server started that way. RunCommand
// waits for its child to end, while ChildServer keeps one running: Start reads the port from the
// first line on stdout, Get and Post use that port, and Stop or Kill reaps the process. pid_ is
// the shared state: above zero means there is a child still to be reaped, and both ways of ending
// it set it back to zero.
extern char** environ;

namespace agente::server::test {

const std::string kServerBinary = std::string(AGENTE_BINARY_DIR) + "/server/agente-server";

// The pointers lead into the strings' own buffers, so `args` must stay alive and unchanged until
// the spawn call has returned. The null at the end is what marks the end of an argv.
std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> v;
    for (auto& a : args) v.push_back(a.data());
    v.push_back(nullptr);
    return v;
}

int RunProgram(std::vector<std::string> args, const std::string& output) {
    args.insert(args.begin(), kServerBinary);
    return RunCommand(std::move(args), output);
}

int RunCommand(std::vector<std::string> args, const std::string& output) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open above: stderr becomes a copy of the new stdout, so both share one file
    // offset and neither overwrites the other's text.
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = 0;
    auto argv = Argv(args);
    int rc = posix_spawnp(&pid, args[0].c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawnp returns the error number itself. A child ended by a signal also yields -1, so
    // -1 means that there is no exit code.
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as the empty text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool ChildServer::Start(std::vector<std::string> args, const std::string& logFile,
                        const std::string& binary, const std::vector<std::string>& launcher) {
    args.insert(args.begin(), binary);
    // Inserted after the binary so that it lands in front of it: launcher {"a", "b"} gives a, b,
    // binary, args, and args[0] is then the launcher.
    args.insert(args.begin(), launcher.begin(), launcher.end());
    int fds[2];
    // Close-on-exec, so that servers started at the same moment do not inherit each other's pipe.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The copy made by dup2 does not carry close-on-exec, so the child's stdout survives the exec
    // although the pipe's own ends do not.
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    auto argv = Argv(args);
    int rc = posix_spawnp(&pid_, args[0].c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent must give up its write end, or the reads in Start and Stop would never see end of
    // file once the child is gone.
    close(fds[1]);
    out_ = fds[0];
    if (rc != 0) return false;
    // The first line, within ten seconds.
    while (firstLine_.empty() || firstLine_.back() != '\n') {
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) return false;
        char c;
        // One byte at a time, so that nothing after the newline is taken from the pipe and Stop
        // can still return it in `rest`.
        if (read(out_, &c, 1) != 1) return false;
        firstLine_ += c;
    }
    for (std::string scheme : {"http", "https"}) {
        const std::string prefix = "agente-server: listening on " + scheme + "://127.0.0.1:";
        if (firstLine_.rfind(prefix, 0) == 0) {
            port_ = std::stoi(firstLine_.substr(prefix.size()));
            return true;
        }
    }
    return false;
}

int ChildServer::Stop(std::string& rest) {
    // Also keeps kill from being called with 0, which would signal the test's whole process group.
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    char buf[256];
    ssize_t n;
    while ((n = read(out_, buf, sizeof buf)) > 0) rest.append(buf, static_cast<size_t>(n));
    close(out_);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildServer::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    close(out_);
}

ChildServer::~ChildServer() {
    std::string ignored;
    if (pid_ > 0) Stop(ignored);
}

nlohmann::json ChildServer::Get(const std::string& path) {
    httplib::Client cli("127.0.0.1", port_);
    auto r = cli.Get(path);
    // No response gives a null value; a body that is not JSON gives a discarded one, since parse
    // is told not to throw. The HTTP status is not looked at.
    return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
}

nlohmann::json ChildServer::Post(const std::string& path, const httplib::Params& params) {
    httplib::Client cli("127.0.0.1", port_);
    auto r = cli.Post(path, params);
    return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
}

}  // namespace agente::server::test
