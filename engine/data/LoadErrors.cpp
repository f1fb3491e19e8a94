#include "engine/data/LoadErrors.h"

#include <algorithm>

namespace ff {

void LoadErrors::Add(std::string line) {
    if (std::find(lines_.begin(), lines_.end(), line) != lines_.end()) return;
    lines_.push_back(std::move(line));
}

void LoadErrors::Append(const LoadErrors& other) {
    for (const std::string& line : other.lines_)
        Add(line);
}

}  // namespace ff
