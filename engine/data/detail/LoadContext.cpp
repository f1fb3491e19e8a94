/*
 * Puts the places and reasons of load errors into words: an object as file and path, a component
 * as an ending for such a place, an unusable prefab as a sentence. FindPrefab hands the context's
 * errors and chain to the registry and turns a failed status into text, which it leaves to its
 * caller to report.
 */
#include "engine/data/detail/LoadContext.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"

namespace ff::detail {

std::string LoadContext::At(const GameObject& go) const {
    return file + ": " + go.path();
}

// When the prefab is loaded, `problem` keeps whatever it held, so test the pointer and not the
// text.
GameObject* LoadContext::FindPrefab(const std::string& id, std::string& problem) {
    AssetRegistry::PrefabResult r = assets.LoadPrefab(id, errors, chain);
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
            std::string line;
            // Starting at `id` leaves out the prefabs that merely lead to the loop: chain A, B, C
            // with id B gives "B -> C -> B".
            auto from = std::find(chain.prefabs.begin(), chain.prefabs.end(), id);
            for (auto it = from; it != chain.prefabs.end(); ++it)
                line += *it + " -> ";
            problem = "prefab cycle: " + line + id + ": a prefab cannot contain itself";
            break;
        }
        case AssetRegistry::PrefabStatus::TooDeep:
            problem = "prefab '" + id + "' would open more than " + std::to_string(assets.loadLimits().prefabDepth) +
                      " prefabs deep (" + chain.prefabs.front() + " -> ... -> " + chain.prefabs.back() +
                      " -> " + id + "): a prefab may hold prefabs at most that deep, counted across files";
            break;
    }
    return nullptr;
}

std::string ComponentPlace(const GameObject& go, const Component& c) {
    // Counts only matches ahead of `c`, found by address: of three alike, the last gets "#2".
    int nth = 0;
    for (const auto& other : go.components()) {
        if (other.get() == &c) break;
        if (c.type().IsInstance(other.get())) ++nth;
    }
    return ", component " + c.type().name() + (nth > 0 ? "#" + std::to_string(nth) : std::string());
}

}  // namespace ff::detail
