// The server's log on stderr.
#include "server/core/ServerLog.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include "server/core/DateTime.h"

namespace agente::server {

namespace {
std::mutex logMutex;
std::atomic<bool> quiet{false};

void Write(const char* level, std::string_view line) {
    std::string out = DateTime::Format(std::time(nullptr));
    out += ' ';
    out += level;
    out += ' ';
    // One event, one line: line breaks inside a message are flattened.
    for (char c : line) out += (c == '\n' || c == '\r') ? ' ' : c;
    out += '\n';
    std::lock_guard lock(logMutex);
    std::fwrite(out.data(), 1, out.size(), stderr);
}
}  // namespace

void ServerLog::Info(std::string_view line) {
    if (!quiet) Write("INFO", line);
}
void ServerLog::Warn(std::string_view line) {
    Write("WARN", line);
}
void ServerLog::Error(std::string_view line) {
    Write("ERROR", line);
}
void ServerLog::SetQuiet(bool q) {
    quiet = q;
}
bool ServerLog::Quiet() {
    return quiet;
}

}  // namespace agente::server
