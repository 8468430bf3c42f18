// The server's log: one line per event on stderr, with time and level. Secrets never reach it:
// callers pass masked texts (see Redactor) and never bodies or passwords.
#pragma once
#include <string_view>

namespace agente::server {

class ServerLog {
public:
    static void Info(std::string_view line);
    static void Warn(std::string_view line);
    static void Error(std::string_view line);
    // Tests and benchmarks silence the per-request lines.
    static void SetQuiet(bool quiet);
    static bool Quiet();
};

}  // namespace agente::server
