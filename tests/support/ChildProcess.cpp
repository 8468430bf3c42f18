// Child processes for tests.
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/GameHarness.h"

// Starts programs with posix_spawn and sends both of their output streams to one file, which can
// be read back as a string. Run covers the whole life of a child, from spawn to collected output.
// A caller of Spawn keeps the pid and passes it to Stop, which ends the child and reaps it.
extern char** environ;

namespace testsupport {

int ChildProcess::Spawn(const std::vector<std::string>& args, const std::string& outputFile) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without an output file the child still starts, writing to the parent's own stdout and
    // stderr.
    if (fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fd, STDERR_FILENO);
    }
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (fd >= 0) close(fd);
    return rc == 0 ? pid : -1;
}

ProgramRun ChildProcess::Run(const std::vector<std::string>& argv, double timeoutSeconds) {
    TempDir dir;
    std::string out = dir.File("output.txt");
    ProgramRun run;
    int pid = Spawn(argv, out);
    if (pid < 0) return run;
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    for (;;) {
        // WNOHANG makes waitpid return 0 while the child runs, so the deadline is checked between
        // naps of 10 ms.
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.output = ReadFile(out);
    return run;
}

void ChildProcess::Stop(int pid) {
    // A failed Spawn's -1 may be passed in: kill would take -1 or 0 as a whole group of processes.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    // The grace is 100 polls of 20 ms, about 2 seconds, before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

std::string ChildProcess::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
