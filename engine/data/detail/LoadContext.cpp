#include "engine/data/detail/LoadContext.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"

namespace ff::detail {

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

std::string ComponentPlace(const GameObject& go, const Component& c) {
    int nth = 0;
    for (const auto& other : go.components()) {
        if (other.get() == &c) break;
        if (c.type().IsInstance(other.get())) ++nth;
    }
    return ", component " + c.type().name() + (nth > 0 ? "#" + std::to_string(nth) : std::string());
}

}  // namespace ff::detail
