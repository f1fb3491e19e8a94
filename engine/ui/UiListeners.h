#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ff {

// Calls made from code (tests, the player, game code), after the scene's bindings.
template <class... Args>
class UiListeners {
public:
    using Fn = std::function<void(Args...)>;
    void Add(Fn fn) { fns_.push_back(std::move(fn)); }
    void Clear() { fns_.clear(); }
    [[nodiscard]] bool empty() const { return fns_.empty(); }
    // A copy, so a listener may add or clear listeners while they are called.
    [[nodiscard]] std::vector<Fn> snapshot() const { return fns_; }

private:
    std::vector<Fn> fns_;
};

}  // namespace ff
