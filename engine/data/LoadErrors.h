#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace ff {

// The problems found while reading data files, one line each, in the order found. Loading
// goes on after a problem so that one run reports everything wrong with a file.
class LoadErrors {
public:
    // A line repeated word for word (a broken prefab used twice) is kept once.
    void Add(std::string line);
    void Append(const LoadErrors& other);

    [[nodiscard]] bool empty() const { return lines_.empty(); }
    [[nodiscard]] std::size_t size() const { return lines_.size(); }
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::unordered_set<std::string> seen_;  // so that a file of many problems costs no more per line
};

}  // namespace ff
