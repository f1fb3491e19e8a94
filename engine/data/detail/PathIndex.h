#pragma once

// Private to engine/data: finding the objects of a file being read by their paths.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

private:
    static constexpr std::uint32_t kNowhere = UINT32_MAX;
    // A missing name is matched against its siblings' names for a suggestion up to this many.
    static constexpr std::size_t kSuggestAmong = 1000;
    // One name of a level: its first object, and the place of the second one with that name,
    // which tells the name is not unique. The object is kept so that a path goes straight to
    // it: in a scene of many objects every step through the level's list is a cache miss.
    struct Slot {
        GameObject* first = nullptr;
        std::size_t hash = 0;
        std::uint32_t firstPlace = 0;
        std::uint32_t secondPlace = kNowhere;
    };
    // The names of one level, in a table of open slots (a power of two, at most half full).
    struct Level {
        std::size_t indexed = 0;
        std::size_t used = 0;
        std::vector<Slot> slots;
        [[nodiscard]] const Slot* Find(std::string_view name, std::size_t hash) const;
        void Add(GameObject* go, std::size_t place);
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

    std::unordered_map<const GameObject*, Level> levels_;
};

}  // namespace detail
}  // namespace ff
