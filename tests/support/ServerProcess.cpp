// agente-server as a child process for tests.
#include "tests/support/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

namespace testsupport {
namespace {

int Spawn(const std::vector<std::string>& args, int stdoutFd) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDERR_FILENO);
    }
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

std::string ServerProcess::BinaryPath() { return std::string(AGENTE_BINARY_DIR) + "/server/agente-server"; }

ServerProcess::ServerProcess(std::vector<std::string> extraArgs) {
    db_ = dir_.File("server.db");
    outbox_ = dir_.File("outbox");
    // The server's output goes to a file (a pipe left unread would stall or kill it).
    std::string outPath = dir_.File("server.out");
    int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args{BinaryPath(), "--port", "0", "--db", db_, "--seed", "demo",
                                  "--outbox", outbox_};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = Spawn(args, outFd);
    if (outFd >= 0) close(outFd);
    if (pid_ < 0) {
        error_ = "could not start " + BinaryPath();
        return;
    }
    // Wait for "agente-server: listening on http://127.0.0.1:PORT".
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const std::string marker = "listening on http://127.0.0.1:";
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(outPath);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        auto at = out.find(marker);
        if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
            port_ = std::atoi(out.c_str() + at + marker.size());
            break;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        usleep(20000);
    }
    if (port_ <= 0) error_ = "agente-server did not report its port; it printed: " + out;
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) return;
            usleep(20000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
}

int ServerProcess::Admin(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{BinaryPath(), "admin"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("--db");
    argv.push_back(db_);
    int devnull = open("/dev/null", O_WRONLY);
    int pid = Spawn(argv, devnull);
    if (devnull >= 0) close(devnull);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
