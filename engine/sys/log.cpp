/*
 * Passes each log line to stderr and to the installed sinks. Info and Error both go through Emit,
 * which copies the shared settings under the log mutex and then writes without holding it.
 * CaptureSink guards its lines with a mutex of its own, and ScopedLogCapture ties the installation
 * of such a sink to a scope.
 */
#include "engine/sys/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool toStderr = true;
    bool infoToStderr = true;
};

LogState& State() {
    static LogState s;
    return s;
}

void Emit(LogLevel level, std::string_view line) {
    auto& s = State();
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool err, info;
    {
        std::lock_guard lock(s.mutex);
        // Copying the list lets a sink log or change the sinks from inside Write without a
        // deadlock, and the shared pointers keep each sink alive until the line is out. A sink
        // removed meanwhile by another thread can therefore still get this line.
        sinks = s.sinks;
        err = s.toStderr;
        info = s.infoToStderr;
    }
    if (err && (level == LogLevel::Error || info)) {
        // The precision bounds the read, because a string_view need not end in a null character.
        std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]",
                     static_cast<int>(line.size()), line.data());
    }
    for (auto& sink : sinks) sink->Write(level, line);
}

}  // namespace

void CaptureSink::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    // The view is only lent for the call, so the text is copied.
    lines_.push_back({level, std::string(line)});
}
std::vector<CaptureSink::Line> CaptureSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}
// Takes no lock here: Count locks the same mutex, which is not recursive.
bool CaptureSink::Contains(std::string_view text) const { return Count(text) > 0; }
bool CaptureSink::ContainsError(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == LogLevel::Error && l.text.find(text) != std::string::npos;
    });
}
// Counts lines, not occurrences: a line holding the text twice adds 1, and an empty text matches
// every line.
int CaptureSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.text.find(text) != std::string::npos;
    }));
}
size_t CaptureSink::ErrorCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                             [](const Line& l) { return l.level == LogLevel::Error; }));
}
void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

// Appends to an existing file. If opening fails, file_ is null and Write does nothing.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}
FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}
void FileSink::Write(LogLevel level, std::string_view line) {
    if (!file_) return;
    std::fprintf(file_, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]",
                 static_cast<int>(line.size()), line.data());
    // Flushed per line, so the lines already written are not lost in the buffer if the process
    // aborts.
    std::fflush(file_);
}

void Log::Info(std::string_view line) { Emit(LogLevel::Info, line); }

std::string Log::Excerpt(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // The text is longer than limit here, so text[cut] is a valid index. With limit 4 and "abc"
    // followed by a two-byte character, text[4] is its second byte, cut drops to 3 and the result
    // is "abc... (5 bytes)".
    size_t cut = limit;
    // Back to the first byte of a UTF-8 sequence, so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    std::string out(text.substr(0, cut));
    out += "... (";
    out += std::to_string(text.size());
    out += " bytes)";
    return out;
}
void Log::Error(std::string_view line) { Emit(LogLevel::Error, line); }

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    // Duplicates are not checked: a sink added twice gets each line twice, and RemoveSink takes
    // out both entries.
    State().sinks.push_back(std::move(sink));
}
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(State().mutex);
    auto& v = State().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}
void Log::SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}
void Log::SetStderrInfo(bool on) {
    std::lock_guard lock(State().mutex);
    State().infoToStderr = on;
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) {
    Log::AddSink(sink_);
    // Only info lines are silenced; errors still reach stderr while it is on.
    Log::SetStderrInfo(false);
}
ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sink_);
    Log::SetStderrInfo(true);
}

}  // namespace engine
