#pragma once

// Private to the scene loader's steps (engine/data/detail): what they share while one file is
// read.

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/LoadErrors.h"
#include "engine/data/detail/FieldReader.h"

namespace ff {

class AssetRegistry;
class Component;
class GameObject;
class TypeInfo;
class World;

namespace detail {

struct LoadContext {
    World& world;
    AssetRegistry& assets;
    std::string file;  // as messages name it: "scenes/Test.json"
    LoadErrors& errors;
    // The prefabs being read around this file, innermost last, to catch cycles.
    std::vector<std::string>& prefabStack;

    std::vector<GameObject*> roots;  // staging roots in file order
    struct Pending {
        Component* component;
        const TypeInfo* type;
        const Json* fields;
        std::string where;
    };
    // Fields are set once every object exists, so that references may point forward.
    std::vector<Pending> pending;

    // "file: /path/of/the/object"
    [[nodiscard]] std::string At(const GameObject& go) const;
    void Error(const std::string& where, const std::string& message) { errors.Add(where + ": " + message); }
    // A prefab's template root, read on first use; nullptr with the reason.
    GameObject* FindPrefab(const std::string& id, std::string& problem);
};

[[nodiscard]] std::vector<GameObject*> ChildrenOf(const GameObject& go);
// Follows names separated by '/' from `level` (the objects `base` holds, or the file's roots
// when `fromTop`); nullptr with the reason when it fails.
GameObject* FindByPath(std::vector<GameObject*> level, std::string base, std::string_view path, bool fromTop,
                       std::string& problem);
// ", component Text", or ", component Text#1" for the second of its class on the object.
[[nodiscard]] std::string ComponentPlace(const GameObject& go, const Component& c);

}  // namespace detail
}  // namespace ff
