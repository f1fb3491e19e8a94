#include "engine/core/HookList.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace ff {

void HookList::Add(Behaviour* b) {
    uint32_t& slot = b->slots_[slot_];
    if (slot != kNone) return;
    if (walking_) {
        slot = kPending;
        pending_.push_back(b);
    } else {
        slot = static_cast<uint32_t>(items_.size());
        items_.push_back(b);
    }
}

void HookList::Remove(Behaviour* b) {
    uint32_t& slot = b->slots_[slot_];
    if (slot == kNone) return;
    if (slot == kPending) {
        pending_.erase(std::find(pending_.begin(), pending_.end(), b));
    } else {
        items_[slot] = nullptr;
        ++holes_;
        if (!walking_ && holes_ * 2 > items_.size()) Settle();  // keep mass removals linear
    }
    slot = kNone;
}

void HookList::Settle() {
    if (holes_ > 0) {
        std::size_t out = 0;
        for (Behaviour* b : items_) {
            if (b == nullptr) continue;
            b->slots_[slot_] = static_cast<uint32_t>(out);
            items_[out++] = b;
        }
        items_.resize(out);
        holes_ = 0;
    }
    for (Behaviour* b : pending_) {
        b->slots_[slot_] = static_cast<uint32_t>(items_.size());
        items_.push_back(b);
    }
    pending_.clear();
}

}  // namespace ff
