#include "engine/data/detail/PathIndex.h"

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

PathIndex::Level& PathIndex::Indexed(const Members& members) {
    Level& level = levels_[members.holder];
    const std::size_t n = members.size();
    if (n < level.indexed) level = Level{};  // objects only join while a file is read; be safe
    for (; level.indexed < n; ++level.indexed) {
        auto [it, made] = level.byName.try_emplace(members.at(level.indexed)->name(), Places{level.indexed});
        if (!made && it->second.second == kNowhere) it->second.second = level.indexed;
    }
    return level;
}

GameObject* PathIndex::Find(const std::vector<GameObject*>& roots, const GameObject* from, std::string_view path,
                            std::string& problem) {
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
        const auto found = level.byName.find(std::string(name));
        if (found == level.byName.end()) {
            // A suggestion weighs every sibling's name; among very many the cost of one wrong
            // path would grow with the file, and a file of wrong paths with its square.
            problem = "no object '" + std::string(name) + "' " + under() +
                      (members.size() <= kSuggestAmong ? DidYouMean(name, members.names()) : std::string());
            return nullptr;
        }
        const Places& places = found->second;
        if (places.second != kNowhere) {
            problem = "ambiguous: " + std::string(top ? "root objects " : "children ") + std::to_string(places.first) +
                      " and " + std::to_string(places.second) + " " + under() + " are both named '" +
                      std::string(name) + "': rename one";
            return nullptr;
        }
        GameObject* next = members.at(places.first);
        if (slash == std::string_view::npos) return next;
        current = next;
        start = slash + 1;
    }
}

}  // namespace ff::detail
