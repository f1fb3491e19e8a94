/*
 * Registers a sink that copies entries into a vector and removes it on destruction, so the Log
 * must outlive the capture.
 */
#include "engine/platform/LogCapture.h"

#include <algorithm>

namespace ff {

LogCapture::LogCapture(Log& log) : log_(log) {
    // The sink holds this, so the object must stay at its address.
    sinkId_ = log_.AddSink([this](const LogEntry& entry) { entries_.push_back(entry); });
}

LogCapture::~LogCapture() {
    log_.RemoveSink(sinkId_);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts entries, not occurrences; empty text matches every entry.
std::size_t LogCapture::Count(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [text](const LogEntry& e) { return e.message.find(text) != std::string::npos; }));
}

std::size_t LogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [level](const LogEntry& e) { return e.level == level; }));
}

}  // namespace ff
