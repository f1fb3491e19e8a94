#include "engine/data/detail/LoadContext.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"

namespace ff::detail {

namespace {

std::vector<std::string> NamesOf(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    names.reserve(objects.size());
    for (GameObject* o : objects)
        names.push_back(o->name());
    return names;
}

}  // namespace

std::string LoadContext::At(const GameObject& go) const {
    return file + ": " + go.path();
}

GameObject* LoadContext::FindPrefab(const std::string& id, std::string& problem) {
    AssetRegistry::PrefabResult r = assets.LoadPrefab(id, errors, prefabStack);
    switch (r.status) {
        case AssetRegistry::PrefabStatus::Loaded:
            return r.root;
        case AssetRegistry::PrefabStatus::Missing:
            problem = "unknown prefab '" + id + "': there is no " + AssetRegistry::PrefabFileLabel(id) +
                      " in the asset folder";
            break;
        case AssetRegistry::PrefabStatus::Failed:
            problem = "prefab '" + id + "' has errors (listed above) and cannot be used";
            break;
        case AssetRegistry::PrefabStatus::Cycle: {
            std::string chain;
            auto from = std::find(prefabStack.begin(), prefabStack.end(), id);
            for (auto it = from; it != prefabStack.end(); ++it)
                chain += *it + " -> ";
            problem = "prefab cycle: " + chain + id + ": a prefab cannot contain itself";
            break;
        }
    }
    return nullptr;
}

std::vector<GameObject*> ChildrenOf(const GameObject& go) {
    std::vector<GameObject*> out;
    for (Transform* t : go.transform().children())
        out.push_back(&t->gameObject());
    return out;
}

GameObject* FindByPath(std::vector<GameObject*> level, std::string base, std::string_view path, bool fromTop,
                       std::string& problem) {
    GameObject* current = nullptr;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string_view name =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (name.empty()) {
            problem = "the path has an empty name in it";
            return nullptr;
        }
        std::vector<std::size_t> matches;
        for (std::size_t i = 0; i < level.size(); ++i)
            if (level[i]->name() == name) matches.push_back(i);
        std::string under =
            current == nullptr && fromTop ? std::string("at the top of the file") : "under '" + base + "'";
        if (matches.empty()) {
            problem = "no object '" + std::string(name) + "' " + under + DidYouMean(name, NamesOf(level));
            return nullptr;
        }
        if (matches.size() > 1) {
            problem =
                "ambiguous: " + std::string(current == nullptr && fromTop ? "root objects " : "children ") +
                std::to_string(matches[0]) + " and " + std::to_string(matches[1]) + " " + under +
                " are both named '" + std::string(name) + "': rename one";
            return nullptr;
        }
        current = level[matches[0]];
        base = current->path();
        if (slash == std::string_view::npos) return current;
        level = ChildrenOf(*current);
        start = slash + 1;
    }
}

std::string ComponentPlace(const GameObject& go, const Component& c) {
    int nth = 0;
    for (const auto& other : go.components()) {
        if (other.get() == &c) break;
        if (c.type().IsInstance(other.get())) ++nth;
    }
    return ", component " + c.type().name() + (nth > 0 ? "#" + std::to_string(nth) : std::string());
}

}  // namespace ff::detail
