#pragma once

// Private to the scene loader's steps (engine/data/detail): what they share while one file is
// read.

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/AssetRegistry.h"
#include "engine/data/LoadErrors.h"
#include "engine/data/detail/FieldReader.h"
#include "engine/data/detail/PathIndex.h"

namespace ff {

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
    // The load this file is part of: the prefabs read around it, the objects built so far.
    LoadChain& chain;

    std::vector<GameObject*> roots;  // staging roots in file order
    struct Pending {
        Component* component;
        const TypeInfo* type;
        const Json* fields;
        std::string where;
    };
    // Fields are set once every object exists, so that references may point forward.
    std::vector<Pending> pending;
    // The objects' names, for the paths of references and overrides.
    PathIndex paths;

    // "file: /path/of/the/object"
    [[nodiscard]] std::string At(const GameObject& go) const;
    void Error(const std::string& where, const std::string& message) { errors.Add(where + ": " + message); }
    // A prefab's template root, read on first use; nullptr with the reason.
    GameObject* FindPrefab(const std::string& id, std::string& problem);
};

// ", component Text", or ", component Text#1" for the second of its class on the object.
[[nodiscard]] std::string ComponentPlace(const GameObject& go, const Component& c);

}  // namespace detail
}  // namespace ff
