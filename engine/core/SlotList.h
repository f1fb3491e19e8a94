#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ff {

// Records in numbered slots that keep their number for life. An erased slot goes on a free
// list and is reused by the next insert (the most recently freed first), so insert and erase
// cost O(1) and numbers stay small. Each slot counts its reuses: a handle carries the count it
// was given under, so a handle kept past an erase is seen as stale rather than reaching the
// record that took the slot over.
//
// An erased slot holds a fresh T until it is reused: its resources go at the erase, and a slot
// read by a number that is no longer live reads an empty record instead of freed memory.
// Inserting may move the records (like a vector grows): hold numbers or handles, not
// references, across an insert. Iteration visits live slots in number order; erasing any
// slot and inserting during a walk are both allowed (a slot filled during the walk is visited
// when it lies ahead of the walk).
template <class T>
class SlotList {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Handle {
        uint32_t index = kNone;
        uint32_t generation = 0;
        friend bool operator==(const Handle&, const Handle&) = default;
    };

    Handle Insert(T value = T{}) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
            values_[index] = std::move(value);
        } else {
            index = static_cast<uint32_t>(values_.size());
            values_.push_back(std::move(value));
            meta_.push_back({});
        }
        meta_[index].live = true;
        ++live_;
        return {index, meta_[index].generation};
    }

    // False when the handle is stale (its slot was erased, perhaps reused since).
    bool Erase(Handle h) {
        if (!Contains(h)) return false;
        EraseAt(h.index);
        return true;
    }
    // Erases a live slot by number; a slot that is not live is left alone.
    void EraseAt(uint32_t index) {
        if (!IsLive(index)) return;
        Meta& m = meta_[index];
        m.live = false;
        ++m.generation;
        --live_;
        free_.push_back(index);
        values_[index] = T{};
    }

    [[nodiscard]] bool Contains(Handle h) const {
        return IsLive(h.index) && meta_[h.index].generation == h.generation;
    }
    [[nodiscard]] bool IsLive(uint32_t index) const { return index < meta_.size() && meta_[index].live; }
    // The record a handle names, or nullptr when the handle is stale.
    [[nodiscard]] T* Find(Handle h) { return Contains(h) ? &values_[h.index] : nullptr; }
    [[nodiscard]] const T* Find(Handle h) const { return Contains(h) ? &values_[h.index] : nullptr; }
    // The handle of a live slot; for a slot that is not live, a handle that names nothing.
    [[nodiscard]] Handle HandleAt(uint32_t index) const {
        return IsLive(index) ? Handle{index, meta_[index].generation} : Handle{};
    }

    // Any slot below slotCount(), live or not.
    T& operator[](uint32_t index) { return values_[index]; }
    const T& operator[](uint32_t index) const { return values_[index]; }
    // The number of a record of this list.
    [[nodiscard]] uint32_t IndexOf(const T& value) const {
        return static_cast<uint32_t>(&value - values_.data());
    }

    // Live records.
    [[nodiscard]] std::size_t size() const { return live_; }
    [[nodiscard]] bool empty() const { return live_ == 0; }
    // Slots made so far, live or free: every number handed out is below it.
    [[nodiscard]] uint32_t slotCount() const { return static_cast<uint32_t>(values_.size()); }

    // The end of a walk is wherever the slots end when the walk steps past its last live slot,
    // so slots added during a walk are visited.
    struct End {};

    template <class List, class V>
    class Walker {
    public:
        Walker(List* list, uint32_t index) : list_(list), index_(index) { Skip(); }
        V& operator*() const { return list_->values_[index_]; }
        V* operator->() const { return &list_->values_[index_]; }
        Walker& operator++() {
            ++index_;
            Skip();
            return *this;
        }
        [[nodiscard]] uint32_t index() const { return index_; }
        friend bool operator==(const Walker& w, End) { return w.done_; }

    private:
        void Skip() {
            const auto& meta = list_->meta_;
            const std::size_t n = meta.size();
            while (index_ < n && !meta[index_].live)
                ++index_;
            done_ = index_ >= n;
        }
        List* list_;
        uint32_t index_;
        bool done_ = false;
    };
    using iterator = Walker<SlotList, T>;
    using const_iterator = Walker<const SlotList, const T>;

    iterator begin() { return {this, 0}; }
    const_iterator begin() const { return {this, 0}; }
    End end() const { return {}; }

private:
    struct Meta {
        uint32_t generation = 0;
        bool live = false;
    };
    std::vector<T> values_;  // apart from the bookkeeping, so walks over records stay dense
    std::vector<Meta> meta_;
    std::vector<uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace ff
