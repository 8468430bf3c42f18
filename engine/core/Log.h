// The platform log: three levels, one line per event, to stderr and a log file under the data
// directory. Tests attach a LogCapture to read what was written.
#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Opens (appends to) the log file; an empty path closes it. Fails with the reason when it
    // cannot be opened.
    static Status OpenFile(const std::string& path);
    // A file past `maxBytes` is renamed PATH.1 (PATH.1 to PATH.2, and so on, the oldest of
    // `keep` dropped) and a new one begun, so the log never holds more than about
    // (keep + 1) × maxBytes. 8 MB and 3 unless set; applies to the file open and later ones.
    static void SetRotation(size_t maxBytes, int keep);
    static void SetStderr(bool on);
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
};

// Collects every line written while it lives.
class LogCapture : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view line) override;
    std::vector<Line> Lines() const;
    // True when some line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    // Every line joined with newlines.
    std::string Text() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace engine
