#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ff {

// Outside text (URLs, file names, key names) made safe to put in a log line: control bytes
// become \xNN so it can't forge extra lines, and very long text is cut with "...".
std::string LogText(std::string_view text, std::size_t maxLength = 256);

}  // namespace ff
