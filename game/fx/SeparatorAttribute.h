#pragma once

#include <string>
#include <utility>

namespace ff::game {

// Marks a field that an editor shows under a separator line, with an optional title. The
// game reads it nowhere; it is kept with the data that names it.
class SeparatorAttribute {
public:
    SeparatorAttribute() = default;
    explicit SeparatorAttribute(std::string title) : title_(std::move(title)) {}

    [[nodiscard]] const std::string& title() const { return title_; }

private:
    std::string title_;
};

}  // namespace ff::game
