// A display for the tests that open a real window: $DISPLAY when set, else an Xvfb started once
// for the test process (stopped when it exits).
#pragma once
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <thread>

#include "tests/support/ChildProcess.h"

namespace testsupport {

// $DISPLAY when set, else an Xvfb started once for this process; false with the reason.
inline bool EnsureDisplay(std::string& why) {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
    static int pid = -1;
    static std::string display;
    if (pid < 0) {
        // Test processes run side by side: each starts from a number of its own, and keeps a
        // display only when its own Xvfb is the one that answers there.
        int first = 140 + int(getpid() % 400);
        for (int n = first; n < first + 40 && pid < 0; ++n) {
            // Built by append: g++ 12 warns (-Wrestrict) on a literal + std::to_string here.
            std::string name = std::string(1, ':').append(std::to_string(n));
            std::string socket = std::string("/tmp/.X11-unix/X").append(name, 1);
            if (std::filesystem::exists(socket)) continue;
            int started = ChildProcess::Spawn(
                {"/usr/bin/Xvfb", name, "-screen", "0", "1920x1920x24", "-nolisten", "tcp"},
                "/dev/null");
            if (started < 0) break;
            for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // A second Xvfb on a taken number gives up within moments: let it.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            int status = 0;
            bool ours = waitpid(started, &status, WNOHANG) == 0;  // still running
            if (!ours || !std::filesystem::exists(socket)) {
                ChildProcess::Stop(started);
                continue;
            }
            pid = started;
            display = name;
            std::atexit([] { ChildProcess::Stop(pid); });
        }
    }
    if (pid < 0) {
        why = "no display and Xvfb could not be started (package xvfb)";
        return false;
    }
    setenv("DISPLAY", display.c_str(), 1);
    return true;
}

}  // namespace testsupport
