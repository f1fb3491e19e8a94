#pragma once

// Private to engine/data: finding the objects of a file being read by their paths.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/detail/LoadMemory.h"

namespace ff {

class GameObject;

namespace detail {

// The names of the objects of a file, level by level (the file's roots, then each object's
// children), so that a path costs one look-up per name however many siblings there are. A
// level is indexed the first time a path passes through it, and the objects added to it since
// are indexed when one passes again; loading therefore grows with the number of objects, not
// with its square. Names are final once an object joins its parent (the builder renames a
// prefab copy at once), so an indexed name stays true while the file is read.
class PathIndex {
public:
    // Follows names separated by '/' from the children of `from`, or from `roots` (the file's
    // roots) when `from` is nullptr; nullptr with the reason when it fails.
    GameObject* Find(const std::vector<GameObject*>& roots, const GameObject* from, std::string_view path,
                     std::string& problem);

    // Looking ahead: a path from the top of the file that will be asked for soon. Fetches the
    // memory its look-up will read (`stage` 0: the table slot of its last name; 1: the slot
    // again, now close, and the object it names), so that the references of a large scene,
    // which point anywhere in it, do not each wait for memory twice. Changes nothing.
    void Prefetch(const std::vector<GameObject*>& roots, std::string_view path, int stage);

private:
    static constexpr std::uint32_t kNowhere = UINT32_MAX;
    // A missing name is matched against its siblings' names for a suggestion up to this many.
    static constexpr std::size_t kSuggestAmong = 1000;
    // Names up to this long are kept in their slot, so that finding one reads the slot alone.
    static constexpr std::size_t kShortName = 11;
    static constexpr std::uint8_t kLongName = UINT8_MAX;
    // One name of a level: its first object, and the place of the second one with that name,
    // which tells the name is not unique. The object is kept so that a path goes straight to
    // it: in a scene of many objects every step through the level's list is a cache miss.
    struct Slot {
        GameObject* first = nullptr;
        std::uint32_t hash = 0;  // the low bits of the name's hash
        std::uint32_t firstPlace = 0;
        std::uint32_t secondPlace = kNowhere;
        std::uint8_t length = 0;  // the name's, or kLongName when it is only in the object
        char text[kShortName] = {};
        [[nodiscard]] bool Names(std::string_view name, std::uint32_t h) const;
    };
    static_assert(sizeof(Slot) == 32);
    // The names of one level, in a table of open slots (a power of two, at most half full).
    struct Level {
        std::size_t indexed = 0;
        std::size_t used = 0;
        LoadBuffer<Slot> slots;
        [[nodiscard]] const Slot* Find(std::string_view name, std::size_t hash) const;
        void Add(GameObject* go, std::size_t place);
        // A table of at least `size` slots (a power of two), with every name in it.
        void Rehash(std::size_t size);
    };
    // The objects of a level: the roots, or one object's children.
    struct Members {
        const std::vector<GameObject*>& roots;
        const GameObject* holder;
        [[nodiscard]] std::size_t size() const;
        [[nodiscard]] GameObject* at(std::size_t i) const;
        [[nodiscard]] std::vector<std::string> names() const;
    };
    Level& Indexed(const Members& members);
    // The level a path from the top ends in and its last name, without messages; nullptr when
    // a name on the way is not found (once for all).
    Level* LastLevel(const std::vector<GameObject*>& roots, std::string_view path, std::string_view& last);

    std::unordered_map<const GameObject*, Level> levels_;
};

}  // namespace detail
}  // namespace ff
