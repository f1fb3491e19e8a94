/*
 * Finds objects by slash-separated paths through one hash table per parent, kept in levels_ under
 * the parent's pointer, with nullptr standing for the file's roots. Find and LastLevel walk a path
 * one name at a time. Each step first goes through Indexed, which adds the members that joined the
 * level since the last visit, and only then is the table searched. Find explains a failure in
 * words, while Prefetch uses the silent LastLevel.
 */
#include "engine/data/detail/PathIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/NearName.h"
#include "engine/core/Transform.h"

namespace ff::detail {

std::size_t PathIndex::Members::size() const {
    return holder != nullptr ? holder->transform().children().size() : roots.size();
}

GameObject* PathIndex::Members::at(std::size_t i) const {
    return holder != nullptr ? &holder->transform().children()[i]->gameObject() : roots[i];
}

// Copies every name of the level, so Find calls it only when building a suggestion.
std::vector<std::string> PathIndex::Members::names() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        out.push_back(at(i)->name());
    return out;
}

namespace {

// Cut to 32 bits because that is what a slot stores; adding, searching, rehashing and prefetching
// must all start from the same value to reach the same slot.
std::uint32_t HashOf(std::string_view name) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
}

// The name of a path that starts at `start`; `slash` is the '/' after it, or npos.
std::string_view NameAt(std::string_view path, std::size_t start, std::size_t& slash) {
    slash = path.find('/', start);
    return path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
}

}  // namespace

bool PathIndex::Slot::Names(std::string_view name, std::uint32_t h) const {
    // Comparing hashes first rejects nearly every other name without touching its text.
    if (hash != h) return false;
    // kLongName (255) cannot be mistaken for a real length, since names kept in the slot have at
    // most 11 characters.
    if (length != kLongName) return length == name.size() && std::memcmp(text, name.data(), length) == 0;
    // A long name is read from the object itself, which costs a further memory access, but only
    // once the hashes agree.
    return first->name() == name;
}

// Probes slot after slot until the name or an empty slot turns up. The loop has no other end, so
// it relies on Add keeping at least half of the table empty.
const PathIndex::Slot* PathIndex::Level::Find(std::string_view name, std::size_t hash) const {
    if (slots.empty()) return nullptr;
    // The mask replaces a modulo because the size is a power of two: with 8 slots, hash 13 starts
    // at slot 5.
    const std::size_t mask = slots.size() - 1;
    const auto h = static_cast<std::uint32_t>(hash);
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& s = slots[i];
        if (s.first == nullptr) return nullptr;
        if (s.Names(name, h)) return &s;
    }
}

// Only ever grows the table: a request for 10 slots gives 16, a request for 0 gives 4, and one
// that already fits does nothing.
void PathIndex::Level::Rehash(std::size_t size) {
    std::size_t n = 4;
    while (n < size)
        n *= 2;
    if (n <= slots.size()) return;
    LoadBuffer<Slot> old = std::move(slots);
    slots.assign(n, Slot{});
    const std::size_t mask = slots.size() - 1;
    // A slot's position depends on the mask, so each name is placed anew from its stored hash. The
    // names are already distinct, so no text is compared.
    for (const Slot& s : old) {
        if (s.first == nullptr) continue;
        std::size_t i = s.hash & mask;
        while (slots[i].first != nullptr)
            i = (i + 1) & mask;
        slots[i] = s;
    }
}

void PathIndex::Level::Add(GameObject* go, std::size_t place) {
    // Grows before searching, so the probe below meets an empty slot. With 4 slots the third name
    // makes 6 > 4 and the table becomes 8; an empty table becomes 4.
    if (2 * (used + 1) > slots.size()) Rehash(2 * slots.size());
    const std::string& name = go->name();
    const std::uint32_t hash = HashOf(name);
    const std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    for (; slots[i].first != nullptr; i = (i + 1) & mask) {
        Slot& s = slots[i];
        if (s.Names(name, hash)) {
            // A repeated name takes no new slot. Only the second place is recorded, as two are
            // enough to call the name ambiguous; a third changes nothing.
            if (s.secondPlace == kNowhere) s.secondPlace = static_cast<std::uint32_t>(place);
            return;
        }
    }
    Slot& fresh = slots[i];
    fresh = Slot{go, hash, static_cast<std::uint32_t>(place), kNowhere};
    if (name.size() <= kShortName) {
        fresh.length = static_cast<std::uint8_t>(name.size());
        std::memcpy(fresh.text, name.data(), name.size());
    } else {
        fresh.length = kLongName;
    }
    ++used;
}

PathIndex::Level& PathIndex::Indexed(const Members& members) {
    Level& level = levels_[members.holder];
    const std::size_t n = members.size();
    if (n < level.indexed) level = Level{};  // objects only join while a file is read; be safe
    // Made large enough for all of them at once, rather than doubled on the way.
    if (n > level.indexed) level.Rehash(2 * (level.used + n - level.indexed));
    // Continues where the last visit stopped: with 100 indexed and 103 members, only places 100 to
    // 102 are added.
    for (; level.indexed < n; ++level.indexed)
        level.Add(members.at(level.indexed), level.indexed);
    return level;
}

GameObject* PathIndex::Find(const std::vector<GameObject*>& roots, const GameObject* from,
                            std::string_view path, std::string& problem) {
    const bool fromTop = from == nullptr;
    const GameObject* current = nullptr;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = 0;
        const std::string_view name = NameAt(path, start, slash);
        // Catches an empty path, "A//B" and a trailing '/'. In the last case start equals the
        // path's length, which substr still accepts.
        if (name.empty()) {
            problem = "the path has an empty name in it";
            return nullptr;
        }
        // The first name is looked up under `from`, or among the roots when that is nullptr; later
        // names under the object just found.
        const Members members{roots, current != nullptr ? current : from};
        Level& level = Indexed(members);
        const bool top = current == nullptr && fromTop;
        auto under = [&] {
            return top ? std::string("at the top of the file") : "under '" + members.holder->path() + "'";
        };
        const Slot* found = level.Find(name, HashOf(name));
        if (found == nullptr) {
            // A suggestion weighs every sibling's name; among very many the cost of one wrong
            // path would grow with the file, and a file of wrong paths with its square.
            problem = "no object '" + std::string(name) + "' " + under() +
                      (members.size() <= kSuggestAmong ? DidYouMean(name, members.names()) : std::string());
            return nullptr;
        }
        // Checked for each name on the way and not just the last, so a path never silently goes
        // through the first of two equally named parents.
        if (found->secondPlace != kNowhere) {
            problem = "ambiguous: " + std::string(top ? "root objects " : "children ") +
                      std::to_string(found->firstPlace) + " and " + std::to_string(found->secondPlace) + " " +
                      under() + " are both named '" + std::string(name) + "': rename one";
            return nullptr;
        }
        GameObject* next = found->first;
        if (slash == std::string_view::npos) return next;
        current = next;
        start = slash + 1;
    }
}

// Stops before looking up the last name, so that stage 0 of Prefetch can ask for its slot without
// reading it. The returned pointer stays good when levels_ gains entries, because unordered_map
// does not move its elements.
PathIndex::Level* PathIndex::LastLevel(const std::vector<GameObject*>& roots, std::string_view path,
                                       std::string_view& last) {
    const GameObject* current = nullptr;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = 0;
        const std::string_view name = NameAt(path, start, slash);
        if (name.empty()) return nullptr;
        Level& level = Indexed(Members{roots, current});
        if (slash == std::string_view::npos) {
            last = name;
            return &level;
        }
        const Slot* found = level.Find(name, HashOf(name));
        if (found == nullptr || found->secondPlace != kNowhere) return nullptr;
        current = found->first;
        start = slash + 1;
    }
}

void PathIndex::Prefetch(const std::vector<GameObject*>& roots, std::string_view path, int stage) {
    std::string_view name;
    Level* level = LastLevel(roots, path, name);
    // A level without members has no table, and the mask below would be meaningless for zero
    // slots.
    if (level == nullptr || level->slots.empty()) return;
    const std::uint32_t hash = HashOf(name);
    if (stage == 0) {
        __builtin_prefetch(&level->slots[hash & (level->slots.size() - 1)]);
        return;
    }
    // A reference reads the object's tracker, which sits at its start.
    if (const Slot* found = level->Find(name, hash); found != nullptr) __builtin_prefetch(found->first);
}

}  // namespace ff::detail
