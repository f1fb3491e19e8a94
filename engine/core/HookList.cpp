/*
 * Files behaviours into one group per class and notes each one's group and index in its own slot,
 * so removal from a group needs no search. During a walk the arrays keep their size: Add parks
 * newcomers in pending_ and Remove only writes nulls. Settle then closes the holes and joins the
 * newcomers.
 */
#include "engine/core/HookList.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace ff {

void HookList::Add(Behaviour* b) {
    Behaviour::HookSlot& slot = b->slots_[slot_];
    // A second Add does nothing, whether the first one has joined or is still pending.
    if (slot.index != kNone) return;
    if (walking_) {
        slot.index = kPending;
        pending_.push_back(b);
    } else {
        Join(b);
    }
}

void HookList::Join(Behaviour* b) {
    auto [it, made] = groupOf_.try_emplace(&b->type(), static_cast<uint32_t>(groups_.size()));
    if (made) groups_.push_back({.batch = b->type().hookBatch(slot_)});
    Group& g = groups_[it->second];
    Behaviour::HookSlot& slot = b->slots_[slot_];
    slot.group = it->second;
    slot.index = static_cast<uint32_t>(g.items.size());
    g.items.push_back(b);
    ++count_;
}

void HookList::Remove(Behaviour* b) {
    Behaviour::HookSlot& slot = b->slots_[slot_];
    if (slot.index == kNone) return;
    if (slot.index == kPending) {
        pending_.erase(std::find(pending_.begin(), pending_.end(), b));
    } else {
        Group& g = groups_[slot.group];
        g.items[slot.index] = nullptr;
        if (g.holes++ == 0) holey_.push_back(slot.group);
        --count_;
        // With 10 items the sixth hole triggers this (12 > 10), so each pass over the array is
        // paid for by many removals.
        if (!walking_ && g.holes * 2 > g.items.size()) Compact(slot.group);  // keep mass removals linear
    }
    slot = {};
}

void HookList::Compact(uint32_t group) {
    Group& g = groups_[group];
    if (g.holes == 0) return;
    std::size_t out = 0;
    for (Behaviour* b : g.items) {
        if (b == nullptr) continue;
        // The stored index must follow the move, or a later Remove would null some other
        // behaviour's entry.
        b->slots_[slot_].index = static_cast<uint32_t>(out);
        g.items[out++] = b;
    }
    g.items.resize(out);
    g.holes = 0;
}

void HookList::Settle() {
    // A group compacted early by a mass removal is still listed; compacting it again is a no-op.
    for (uint32_t group : holey_)
        Compact(group);
    holey_.clear();
    for (Behaviour* b : pending_)
        Join(b);
    pending_.clear();
}

}  // namespace ff
