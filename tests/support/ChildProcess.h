// Runs a program of the build as a child process (argv, no shell) for tests: to its end with its
// output collected, or in the background with its output going to a file.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int exitCode = -1;  // -1 when it could not start, was killed, or timed out
    bool timedOut = false;
    std::string output;  // stdout and stderr together
};

class ChildProcess {
public:
    // Starts argv[0] (a path) with its stdout and stderr written to `outputFile`; pid or -1.
    static int Spawn(const std::vector<std::string>& argv, const std::string& outputFile);
    // Runs it to its end, at most `timeoutSeconds` of wall time (then it is killed).
    static ProgramRun Run(const std::vector<std::string>& argv, double timeoutSeconds = 60);
    // Asks it to stop (SIGTERM), then kills it after a grace.
    static void Stop(int pid);
    static std::string ReadFile(const std::string& path);
};

}  // namespace testsupport
