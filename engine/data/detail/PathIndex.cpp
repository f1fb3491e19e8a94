#include "engine/data/detail/PathIndex.h"

#include <algorithm>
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

std::vector<std::string> PathIndex::Members::names() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        out.push_back(at(i)->name());
    return out;
}

const PathIndex::Slot* PathIndex::Level::Find(std::string_view name, std::size_t hash) const {
    if (slots.empty()) return nullptr;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots[i];
        if (s.first == nullptr) return nullptr;
        if (s.hash == hash && s.first->name() == name) return &s;
    }
}

void PathIndex::Level::Add(GameObject* go, std::size_t place) {
    if (2 * (used + 1) > slots.size()) {
        std::vector<Slot> old = std::move(slots);
        slots.assign(std::max<std::size_t>(16, 2 * old.size()), Slot{});
        const std::size_t mask = slots.size() - 1;
        for (const Slot& s : old) {
            if (s.first == nullptr) continue;
            std::size_t i = s.hash & mask;
            while (slots[i].first != nullptr)
                i = (i + 1) & mask;
            slots[i] = s;
        }
    }
    const std::string& name = go->name();
    const std::size_t hash = std::hash<std::string_view>{}(name);
    const std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    for (; slots[i].first != nullptr; i = (i + 1) & mask) {
        Slot& s = slots[i];
        if (s.hash == hash && s.first->name() == name) {
            if (s.secondPlace == kNowhere) s.secondPlace = static_cast<std::uint32_t>(place);
            return;
        }
    }
    slots[i] = Slot{go, hash, static_cast<std::uint32_t>(place), kNowhere};
    ++used;
}

PathIndex::Level& PathIndex::Indexed(const Members& members) {
    Level& level = levels_[members.holder];
    const std::size_t n = members.size();
    if (n < level.indexed) level = Level{};  // objects only join while a file is read; be safe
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
        const std::size_t slash = path.find('/', start);
        const std::string_view name =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (name.empty()) {
            problem = "the path has an empty name in it";
            return nullptr;
        }
        const Members members{roots, current != nullptr ? current : from};
        Level& level = Indexed(members);
        const bool top = current == nullptr && fromTop;
        auto under = [&] {
            return top ? std::string("at the top of the file") : "under '" + members.holder->path() + "'";
        };
        const Slot* found = level.Find(name, std::hash<std::string_view>{}(name));
        if (found == nullptr) {
            // A suggestion weighs every sibling's name; among very many the cost of one wrong
            // path would grow with the file, and a file of wrong paths with its square.
            problem = "no object '" + std::string(name) + "' " + under() +
                      (members.size() <= kSuggestAmong ? DidYouMean(name, members.names()) : std::string());
            return nullptr;
        }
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

}  // namespace ff::detail
