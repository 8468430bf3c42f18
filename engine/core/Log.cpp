// The platform log: stderr, an optional file, and any number of attached sinks.
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine {
namespace {

// Sends each log line, prefixed with a level letter, to stderr and the open file, then hands the
// bare line to the attached sinks. The static Log methods share one LogState and take its mutex.
// Each write to the file adds to a byte count, and that count decides when the file is rotated.
// LogCapture is itself a sink: it attaches on construction, detaches on destruction and keeps its
// lines under a mutex of its own.
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    std::string path;
    size_t written = 0;  // bytes in the file now
    size_t maxBytes = 8u << 20;
    int keep = 3;
    bool toStderr = true;
    std::vector<LogSink*> sinks;
};

// Built on first use, so logging from another static object's constructor finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelWord(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

// Opens `path` for appending, private to the user; null on failure (errno set).
FILE* OpenPrivate(const std::string& path, size_t& size) {
    // The log is the user's alone (0600), as the other files of the data directory: a log
    // left wider by an older version is narrowed.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0) {
        if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);
        // An appended file starts with its existing bytes counted, so the rotation limit covers
        // earlier runs too.
        size = static_cast<size_t>(st.st_size);
    }
    FILE* f = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    // A failed fdopen leaves the descriptor open and still ours to close.
    if (!f && fd >= 0) ::close(fd);
    return f;
}

// Called with the state locked, after a line was written.
void RotateIfFull(LogState& s) {
    if (!s.file || s.written < s.maxBytes || s.path.empty()) return;
    std::fclose(s.file);
    s.file = nullptr;
    // Oldest first, so no rename overwrites a file still to be moved: with keep = 3, .2 becomes .3
    // (replacing it), .1 becomes .2, and the live file becomes .1.
    for (int i = s.keep; i >= 1; --i) {
        std::string from = i == 1 ? s.path : s.path + "." + std::to_string(i - 1);
        std::string to = s.path + "." + std::to_string(i);
        ::rename(from.c_str(), to.c_str());
    }
    // With nothing kept the loop moves nothing, and reopening would append to the full file.
    if (s.keep <= 0) ::unlink(s.path.c_str());
    s.written = 0;
    s.file = OpenPrivate(s.path, s.written);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    std::vector<LogSink*> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr)
            std::fprintf(stderr, "%s %.*s\n", LevelWord(level), (int)line.size(), line.data());
        if (s.file) {
            int n =
                std::fprintf(s.file, "%s %.*s\n", LevelWord(level), (int)line.size(), line.data());
            std::fflush(s.file);
            if (n > 0) s.written += static_cast<size_t>(n);
            // Checked after the whole line is written, so a line is never split and the file may
            // pass the limit by its last line.
            RotateIfFull(s);
        }
        // Copied so the sinks run outside the lock; the mutex is not recursive, and a sink that
        // logs would otherwise deadlock.
        sinks = s.sinks;
    }
    for (auto* sink : sinks) sink->Write(level, line);
}

Status Log::OpenFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    // Kept for rotation, which renames and reopens by this path.
    s.path = path;
    s.written = 0;
    if (path.empty()) return Status::Ok();
    s.file = OpenPrivate(path, s.written);
    if (!s.file)
        return Status::Fail("não foi possível abrir o ficheiro de registo " + path + ": " +
                            std::strerror(errno));
    return Status::Ok();
}

// Takes effect at the next line written to the file, when the size is compared again.
void Log::SetRotation(size_t maxBytes, int keep) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.maxBytes = maxBytes;
    s.keep = keep;
}

void Log::SetStderr(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

void Log::AddSink(LogSink* sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Drops every entry for this sink, even if it was added more than once.
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

LogCapture::LogCapture() {
    Log::AddSink(this);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(this);
}

void LogCapture::Write(LogLevel level, std::string_view line) {
    // Log::Write calls sinks after releasing its own lock, so several threads can arrive here at
    // once.
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::string LogCapture::Text() const {
    std::lock_guard lock(mutex_);
    std::string out;
    for (auto& l : lines_) {
        out += l.text;
        out += '\n';
    }
    return out;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
