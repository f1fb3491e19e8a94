#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ff::game {

// An event listeners subscribe to and the owner raises with one value, in the order they
// subscribed. A listener added while it is raised hears the next one.
template <class T>
class GameEvent {
public:
    using Listener = std::function<void(const T&)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    [[nodiscard]] std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(const T& value) const {
        const std::vector<Listener> now = listeners_;
        for (const Listener& listener : now)
            listener(value);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace ff::game
