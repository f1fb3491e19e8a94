#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

namespace ff {

// Records every entry written to a Log while it lives. Meant for tests.
class LogCapture {
public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<LogEntry>& entries() const { return entries_; }
    // True when some recorded message contains the text.
    [[nodiscard]] bool Contains(std::string_view text) const;
    [[nodiscard]] std::size_t Count(std::string_view text) const;
    [[nodiscard]] std::size_t Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    Log& log_;
    int sinkId_ = 0;
    std::vector<LogEntry> entries_;
};

}  // namespace ff
