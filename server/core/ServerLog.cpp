// The server's log on stderr or in a rotating file.
#include "server/core/ServerLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "server/core/DateTime.h"

namespace agente::server {

namespace {
// Guards logFile through writing, rotation and reopening. The two flags are atomic, so they are
// read without it.
std::mutex logMutex;
std::atomic<bool> quiet{false};
std::atomic<bool> debug{false};

// The log file, under logMutex.
struct LogFile {
    // Null means lines go to stderr.
    FILE* file = nullptr;
    std::string path;
    // Bytes in the file, including those it held when opened.
    size_t size = 0;
    size_t maxBytes = 0;
    int keep = 0;
} logFile;

// Opens through a descriptor to set the mode and close-on-exec. `size` takes the file's present
// length, so a restarted server goes on counting towards the limit instead of from 0.
FILE* OpenAppending(const std::string& path, size_t& size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) == 0) size = static_cast<size_t>(st.st_size);
    FILE* f = ::fdopen(fd, "a");
    // fdopen takes over the descriptor only when it succeeds.
    if (!f) ::close(fd);
    return f;
}

// The file is full: shift the kept ones by one and begin a new file.
void Rotate(LogFile& f) {
    std::fclose(f.file);
    // Oldest first, so each rename lands on a name already moved on or due to be dropped. With
    // keep 3: PATH.2 to PATH.3, PATH.1 to PATH.2, PATH to PATH.1.
    for (int i = f.keep; i >= 1; --i) {
        std::string older = f.path + "." + std::to_string(i);
        std::string newer = i == 1 ? f.path : f.path + "." + std::to_string(i - 1);
        ::rename(newer.c_str(), older.c_str());
    }
    // With nothing kept the loop does not run; without the unlink the full file would be reopened
    // and rotated again at the next line.
    if (f.keep <= 0) ::unlink(f.path.c_str());
    f.size = 0;
    // If this fails the file is null and later lines go to stderr.
    f.file = OpenAppending(f.path, f.size);
}

// Builds the whole line before taking the lock, so the lock covers only output and rotation.
void Write(const char* level, std::string_view line) {
    std::string out = DateTime::Format(std::time(nullptr));
    out += ' ';
    out += level;
    out += ' ';
    // One event, one line: line breaks inside a message are flattened.
    for (char c : line) out += (c == '\n' || c == '\r') ? ' ' : c;
    out += '\n';
    std::lock_guard lock(logMutex);
    if (!logFile.file) {
        std::fwrite(out.data(), 1, out.size(), stderr);
        return;
    }
    std::fwrite(out.data(), 1, out.size(), logFile.file);
    std::fflush(logFile.file);
    logFile.size += out.size();
    // Checked after the write: a line is never split between two files, and a file may pass
    // maxBytes by part of its last line.
    if (logFile.size >= logFile.maxBytes) Rotate(logFile);
}
}  // namespace

// Quiet drops only this level; warnings and errors are written regardless, and Debug has its own
// switch.
void ServerLog::Info(std::string_view line) {
    if (!quiet) Write("INFO", line);
}
void ServerLog::Warn(std::string_view line) {
    Write("WARN", line);
}
void ServerLog::Error(std::string_view line) {
    Write("ERROR", line);
}
void ServerLog::Debug(std::string_view line) {
    if (debug) Write("DEBUG", line);
}
void ServerLog::SetDebug(bool on) {
    debug = on;
}
bool ServerLog::Debugging() {
    return debug;
}
void ServerLog::SetQuiet(bool q) {
    quiet = q;
}
bool ServerLog::Quiet() {
    return quiet;
}

// Closes the current file and clears the state first, so after a failure the log is on stderr, not
// in the former file.
Status ServerLog::OpenFile(const std::string& path, size_t maxBytes, int keep) {
    std::lock_guard lock(logMutex);
    if (logFile.file) std::fclose(logFile.file);
    logFile = {};
    if (path.empty()) return Status::Ok();
    logFile.file = OpenAppending(path, logFile.size);
    if (!logFile.file)
        return Status::Fail("não foi possível abrir o registo " + path + ": " +
                            std::strerror(errno));
    logFile.path = path;
    logFile.maxBytes = maxBytes;
    logFile.keep = keep;
    return Status::Ok();
}

}  // namespace agente::server
