/*
 * Collects problem lines in order, with a set beside the list to drop exact repeats.
 */
#include "engine/data/LoadErrors.h"

namespace ff {

void LoadErrors::Add(std::string line) {
    if (!seen_.insert(line).second) return;
    lines_.push_back(std::move(line));
}

void LoadErrors::Append(const LoadErrors& other) {
    for (const std::string& line : other.lines_)
        Add(line);
}

}  // namespace ff
