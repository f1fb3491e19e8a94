#pragma once

#include <cstdio>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <utility>

namespace ff {

enum class LogLevel { Debug, Info, Warning, Error };

// Lower-case name used by the console sink: "debug", "info", "warning", "error".
const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The engine's log. Entries below the minimum level are dropped before any sink sees them;
// the rest go to every sink in the order the sinks were added. Messages are passed on exactly
// as given. Safe to write from several threads; a sink that writes to the same log from inside
// its callback has that nested entry dropped instead of recursing.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Write(LogLevel level, std::string message);
    void Debug(std::string message) { Write(LogLevel::Debug, std::move(message)); }
    void Info(std::string message) { Write(LogLevel::Info, std::move(message)); }
    void Warning(std::string message) { Write(LogLevel::Warning, std::move(message)); }
    void Error(std::string message) { Write(LogLevel::Error, std::move(message)); }

    void SetMinimumLevel(LogLevel level);
    [[nodiscard]] LogLevel minimumLevel() const;

    // Returns an id for RemoveSink. An empty function is not added and gets id 0.
    int AddSink(Sink sink);
    // Unknown ids are ignored. Safe to call from inside a sink.
    void RemoveSink(int id);

    // Prints "[warning] text" lines to the stream (stderr when null).
    static Sink ConsoleSink(std::FILE* stream);

private:
    struct SinkSlot {
        int id;
        Sink sink;  // empty once removed during a dispatch
    };

    mutable std::recursive_mutex mutex_;
    LogLevel minimum_ = LogLevel::Debug;
    int nextId_ = 1;
    bool dispatching_ = false;
    bool removedDuringDispatch_ = false;
    std::list<SinkSlot> sinks_;  // list: slots stay put while a sink adds another
};

}  // namespace ff

// Tests reach LogCapture through this header.
#include "engine/platform/LogCapture.h"
