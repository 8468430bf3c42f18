// The server's log: one line per event on stderr, or in a file that rotates at a size, with
// time and level. Secrets never reach it:
// callers pass masked texts (see Redactor) and never bodies or passwords.
#pragma once
#include <cstddef>
#include <string>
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
    // Writes to `path` instead of stderr (appending, mode 0600); past `maxBytes` the file
    // becomes PATH.1 (PATH.1 becomes PATH.2 …, the oldest of `keep` dropped) and a new one
    // begins. False with the reason when it cannot be opened. An empty path is stderr again.
    static bool OpenFile(const std::string& path, std::string& error, size_t maxBytes = 8u << 20,
                         int keep = 3);
};

}  // namespace agente::server
