#pragma once

#include <cstdint>
#include <vector>

namespace ff {

class Behaviour;

// The behaviours that take one per-frame callback, in the order they joined. Removal leaves
// a hole that is closed after the walk; behaviours added during a walk join after it. A steady
// frame therefore walks a plain array and allocates nothing.
class HookList {
public:
    explicit HookList(int slot) : slot_(slot) {}

    void Add(Behaviour* b);
    void Remove(Behaviour* b);
    [[nodiscard]] std::size_t size() const { return items_.size() - holes_ + pending_.size(); }

    template <class F>
    void Walk(F&& f) {
        walking_ = true;
        // The array neither grows nor moves during the walk (additions wait in pending_;
        // removals write a null in place), so its start and length can be held.
        Behaviour* const* items = items_.data();
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (Behaviour* b = items[i]) f(b);
        }
        walking_ = false;
        Settle();
    }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kPending = UINT32_MAX - 1;
    void Settle();

    int slot_;
    bool walking_ = false;
    std::size_t holes_ = 0;
    std::vector<Behaviour*> items_;
    std::vector<Behaviour*> pending_;
};

}  // namespace ff
