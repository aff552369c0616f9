#pragma once
// The info and error log. Lines go to every installed sink; stderr is the
// default sink, a file or a capture (for tests) can be added.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sys/format.h"

namespace engine {

enum class LogLevel { Info, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Keeps every line in memory; tests read them back.
class CaptureSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override;
    std::vector<Line> Lines() const;
    // True when some line of that level contains the text.
    bool Contains(std::string_view text) const;
    bool ContainsError(std::string_view text) const;
    int Count(std::string_view text) const;
    size_t ErrorCount() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    void Write(LogLevel level, std::string_view line) override;

private:
    std::FILE* file_ = nullptr;
};

class Log {
public:
    static void Info(std::string_view line);
    static void Error(std::string_view line);
    template <class... A>
    static void InfoFormat(std::string_view format, const A&... args) {
        Info(Format(format, args...));
    }
    template <class... A>
    static void ErrorFormat(std::string_view format, const A&... args) {
        Error(Format(format, args...));
    }

    // A text from outside as a log line shows it: up to limit bytes (cut on a
    // character boundary) and, when cut, "... (N bytes)" with the whole length.
    static std::string Excerpt(std::string_view text, size_t limit = 200);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // stderr output on or off (on by default; tests and quiet runs turn it off).
    static void SetStderr(bool on);
    // Info lines to stderr on or off; errors are always written while stderr is on.
    static void SetStderrInfo(bool on);
};

// Installs a capture sink for its lifetime and silences stderr info lines.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    CaptureSink& operator*() { return *sink_; }
    CaptureSink* operator->() { return sink_.get(); }

private:
    std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine
