// agente-server as a child of a benchmark: started on port 0 with the given arguments, its port
// read from the one line it prints; stopped with SIGTERM when the object goes.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace benchsupport {

inline const std::string kServer = std::string(AGENTE_BINARY_DIR) + "/server/agente-server";

struct ServerChild {
    pid_t pid = 0;
    int port = 0;

    // `args` follow the program's name; its stderr goes to `log`.
    bool Start(std::vector<std::string> args, const std::string& log) {
        args.insert(args.begin(), kServer);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int rc = posix_spawn(&pid, kServer.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        std::string line;
        while (rc == 0 && (line.empty() || line.back() != '\n')) {
            pollfd p{fds[0], POLLIN, 0};
            char c;
            if (poll(&p, 1, 20000) <= 0 || read(fds[0], &c, 1) != 1) break;
            line += c;
        }
        close(fds[0]);
        size_t colon = line.rfind(':');
        if (colon == std::string::npos) return false;
        port = std::atoi(line.c_str() + colon + 1);
        return port > 0;
    }
    ~ServerChild() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
};

}  // namespace benchsupport
