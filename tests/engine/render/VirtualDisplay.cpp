// Starts Xvfb with -displayfd (it writes its display number once it accepts clients).
#include "tests/engine/render/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

// Runs one display server for the whole process. The first Ensure call starts it and keeps the
// status, which later calls return without another try. Start hands the child the write end of a
// pipe, reads the display number from the other end and exports it as DISPLAY for whatever opens a
// window afterwards.
extern char** environ;

namespace agente::test {
namespace {

// 0 means no server. StopServer must test for it, since kill with pid 0 would signal this
// process's own group.
pid_t serverPid = 0;

void StopServer() {
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
        serverPid = 0;
    }
}

engine::Status Start() {
    int fds[2];
    if (pipe(fds) != 0) return engine::Status::Fail("pipe failed");
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                     "1920x1920x24", "-nolisten",  "tcp", "-noreset"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // null ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Neither output is inherited: a test run that dies must not leave Xvfb holding the pipes
    // ctest reads, or ctest waits for them forever.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&serverPid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a server that dies early ends the read at once instead
    // of running into the timeout.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        serverPid = 0;
        return engine::Status::Fail(
            "Xvfb could not be started (package xvfb): no display for the "
            "render tests");
    }
    std::atexit(StopServer);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The 15 seconds apply to each byte, not to the whole number. Reading "99" and a line break
    // gives DISPLAY ":99".
    while (poll(&p, 1, 15000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        StopServer();
        return engine::Status::Fail("Xvfb started but gave no display number");
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return engine::Status::Ok();
}

}  // namespace

engine::Status VirtualDisplay::Ensure() {
    static engine::Status status = [] {
        engine::Status started = Start();
        if (started) return started;
        // Start sets DISPLAY only on success, so after a failure this is still the value the
        // process was given.
        const char* d = std::getenv("DISPLAY");
        return d && *d ? engine::Status::Ok() : started;
    }();
    return status;
}

}  // namespace agente::test
