/*
 * Hands each accepted entry to the sinks on the writing thread, holding one lock for the whole
 * dispatch, so entries from different threads never interleave and a slow sink delays other
 * writers. The mutex is recursive so that a sink can call back into the log.
 */
#include "engine/platform/Log.h"

#include <algorithm>

namespace ff {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

void Log::Write(LogLevel level, std::string message) {
    std::lock_guard lock(mutex_);
    // Other threads wait at the lock, so dispatching_ can be true here only for a write made from
    // inside a sink.
    if (level < minimum_ || dispatching_) return;
    const LogEntry entry{level, std::move(message)};
    dispatching_ = true;
    for (auto& slot : sinks_) {
        if (!slot.sink) continue;
        try {
            slot.sink(entry);
        } catch (...) {
            // A failing sink must not take the caller down or starve the sinks after it.
        }
    }
    dispatching_ = false;
    if (removedDuringDispatch_) {
        sinks_.remove_if([](const SinkSlot& slot) { return !slot.sink; });
        removedDuringDispatch_ = false;
    }
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(mutex_);
    minimum_ = level;
}

LogLevel Log::minimumLevel() const {
    std::lock_guard lock(mutex_);
    return minimum_;
}

int Log::AddSink(Sink sink) {
    if (!sink) return 0;
    std::lock_guard lock(mutex_);
    // Ids start at 1, which leaves 0 to mean "not added".
    const int id = nextId_++;
    // A sink added during a dispatch goes to the end of the list, where the running loop still
    // reaches it with the current entry.
    sinks_.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(mutex_);
    auto it =
        std::find_if(sinks_.begin(), sinks_.end(), [id](const SinkSlot& slot) { return slot.id == id; });
    if (it == sinks_.end()) return;
    if (dispatching_) {
        // The slot may be the one running right now; only empty it, and erase after the dispatch.
        it->sink = nullptr;
        it->id = 0;
        removedDuringDispatch_ = true;
    } else {
        sinks_.erase(it);
    }
}

Log::Sink Log::ConsoleSink(std::FILE* stream) {
    return [stream](const LogEntry& entry) {
        std::FILE* out = stream != nullptr ? stream : stderr;
        std::fprintf(out, "[%s] ", LogLevelName(entry.level));
        // Written by length, so a zero byte in the message does not cut it short.
        std::fwrite(entry.message.data(), 1, entry.message.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    };
}

}  // namespace ff
