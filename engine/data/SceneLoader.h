#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/LoadErrors.h"

namespace ff {

class AssetRegistry;
class GameObject;
class World;
struct LoadChain;

// Turns one scene or prefab file into staging objects: templates (outside every scene, never
// awake) with their components, fields and references set, prefab instances copied in, and
// every component validated. Scenes and prefabs go through the same code.
//
// Nothing is kept when there is a problem: the staging built so far is discarded and every
// problem found is in `errors`, each line naming the file and the place.
class SceneLoader {
public:
    // `file` names the file in messages ("scenes/Test.json"). `chain` is the load this file is
    // part of (for prefab files read by another file); a file read on its own starts one.
    SceneLoader(World& world, AssetRegistry& assets, std::string file, LoadErrors& errors,
                LoadChain* chain = nullptr);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // A scene file `{ "objects": [...] }`: its staging roots in file order, or nullopt.
    std::optional<std::vector<GameObject*>> LoadScene(std::string_view text);
    // A prefab file `{ "object": {...} }`: its template root, or nullptr.
    GameObject* LoadPrefab(std::string_view text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ff
