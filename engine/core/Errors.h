#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace ff {

// Thrown when an empty Ref is dereferenced. The frame loop catches it per callback and logs
// it, so bad scene data costs one log line instead of a crash.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& field);
    [[nodiscard]] const std::string& field() const { return field_; }

private:
    std::string field_;
};

// Thrown by At() when scene data indexes past the end of an array.
class IndexOutOfRange : public std::out_of_range {
public:
    IndexOutOfRange(const std::string& array, long long index, std::size_t size);
};

// Checked element access for arrays indexed by scene data or saved values.
template <class Container>
auto& At(Container& c, long long index, const char* arrayName) {
    if (index < 0 || static_cast<std::size_t>(index) >= c.size())
        throw IndexOutOfRange(arrayName, index, c.size());
    return c[static_cast<std::size_t>(index)];
}

}  // namespace ff
