#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Hooks.h"

namespace ff {

class Behaviour;
class TypeInfo;
class World;

// The behaviours that take one per-frame callback, kept class by class: a walk calls one
// class's code for all its behaviours before it moves on, so the calls stay predictable with
// the game's many classes mixed in a scene. Classes keep the place where their first behaviour
// joined; within a class, behaviours keep the order they joined. Removal leaves a hole that is
// closed after the walk; behaviours added during a walk join after it. A steady frame
// therefore walks plain arrays and allocates nothing.
class HookList {
public:
    explicit HookList(int slot) : slot_(slot) {}

    void Add(Behaviour* b);
    void Remove(Behaviour* b);
    [[nodiscard]] std::size_t size() const { return count_ + pending_.size(); }

    // Each class's run through its batch when it has one, else through `each` one by one.
    template <class F>
    void Walk(World& world, F&& each) {
        walking_ = true;
        // No group is made and no array grows or moves during the walk (additions wait in
        // pending_; removals write a null in place), so each start and length can be held.
        for (std::size_t k = 0; k < groups_.size(); ++k) {
            const Group& g = groups_[k];
            Behaviour* const* items = g.items.data();
            const std::size_t n = g.items.size();
            if (g.batch != nullptr) {
                g.batch(items, n, world);
                continue;
            }
            // No software prefetch: measured over 10k behaviours of 150 classes lying where they
            // were made, asking for one a few calls ahead cost more than the hardware's own run-ahead.
            for (std::size_t i = 0; i < n; ++i)
                if (Behaviour* b = items[i]) each(b);
        }
        walking_ = false;
        Settle();
    }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kPending = UINT32_MAX - 1;
    struct Group {
        std::vector<Behaviour*> items;
        std::size_t holes = 0;
        HookBatch batch = nullptr;
    };
    void Join(Behaviour* b);
    void Compact(uint32_t group);
    void Settle();

    int slot_;
    bool walking_ = false;
    std::size_t count_ = 0;  // in the groups, holes not counted
    std::vector<Group> groups_;
    std::unordered_map<const TypeInfo*, uint32_t> groupOf_;
    std::vector<uint32_t> holey_;  // groups with holes, each once
    std::vector<Behaviour*> pending_;
};

}  // namespace ff
