#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace ff::ads {

// One event of an ad object: handlers registered under an owner key, removed by that key, and
// called in the order they were added. Emitting works on a copy of the list, so a handler may
// remove itself or register others (those take part from the next emit).
template <class... Args>
class AdSignal {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const void* owner, Handler fn) { handlers_.push_back({owner, std::move(fn)}); }
    // Every handler of that owner.
    void Remove(const void* owner) {
        std::erase_if(handlers_, [owner](const Entry& e) { return e.owner == owner; });
    }
    void Clear() { handlers_.clear(); }
    [[nodiscard]] std::size_t size() const { return handlers_.size(); }

    void Emit(Args... args) const {
        const std::vector<Entry> now = handlers_;
        for (const Entry& e : now)
            e.fn(args...);
    }

private:
    struct Entry {
        const void* owner;
        Handler fn;
    };
    std::vector<Entry> handlers_;
};

}  // namespace ff::ads
