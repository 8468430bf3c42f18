// The server's log: one line per event on stderr, or in a file that rotates at a size, with
// time and level. Secrets never reach it:
// callers pass masked texts (see Redactor) and never bodies or passwords.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "server/core/Result.h"

namespace agente::server {

class ServerLog {
public:
    static void Info(std::string_view line);
    static void Warn(std::string_view line);
    static void Error(std::string_view line);
    // Lines for finding where the time goes (each request's count of SQL statements), off by
    // default; Debugging() lets a caller skip building a line nobody reads.
    static void Debug(std::string_view line);
    static void SetDebug(bool on);
    static bool Debugging();
    // Tests and benchmarks silence the per-request lines.
    static void SetQuiet(bool quiet);
    static bool Quiet();
    // Writes to `path` instead of stderr (appending, mode 0600); past `maxBytes` the file
    // becomes PATH.1 (PATH.1 becomes PATH.2 …, the oldest of `keep` dropped) and a new one
    // begins. A failure with the reason when it cannot be opened. An empty path is stderr
    // again.
    static Status OpenFile(const std::string& path, size_t maxBytes = 8u << 20, int keep = 3);
};

}  // namespace agente::server
