#pragma once

// Private to engine/data: what a load would build, worked out from the files' text before
// any object is made, so that a file past the limits is refused quickly.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/data/AssetRegistry.h"
#include "engine/data/LoadErrors.h"
#include "engine/data/detail/FieldReader.h"

namespace ff::detail {

class PrefabPlans {
public:
    explicit PrefabPlans(AssetRegistry& assets) : assets_(assets) {}

    // Prefab texts changed: nothing known holds any more.
    void Forget() { plans_.clear(); }

    // For a parsed file about to be built (`top`: the scene's list of objects, or the prefab's
    // object): false, with the reason at the place in `errors`, when building it would nest
    // prefabs or build objects past the limits. Otherwise adds the objects the file builds
    // itself (copies of prefabs included) to the chain's count.
    bool Check(const Json& top, bool list, const std::string& file, LoadChain& chain, LoadErrors& errors);

private:
    // What a prefab file builds as a template, from its text.
    struct Plan {
        std::size_t objects = 1;  // a missing or unreadable prefab stands in as one object
        int height = 0;           // prefab files nested from this one down, itself included
        std::string deepest;      // the instance on its deepest line of nesting, "" for none
        std::vector<std::string> uses;  // the prefabs it instances, each once
    };
    // A place past the depth limit, found while planning.
    struct TooDeep {
        std::string where;  // "file: /place"
        std::vector<std::string> line;
    };

    // The plan of a prefab whose file would open at `depth` (1: used by the top file); nullptr
    // when it nests past the limit (`tooDeep` says where). `open` holds the prefabs being
    // planned around it; a cycle through them is left for the loader to report.
    const Plan* PlanOf(const std::string& id, int depth, std::vector<std::string>& open,
                       const LoadChain& chain, TooDeep& tooDeep, bool& partial);
    // The prefabs on a plan's deepest line of nesting, from `id` down.
    std::vector<std::string> DeepestLine(const std::string& id) const;

    AssetRegistry& assets_;
    std::map<std::string, Plan, std::less<>> plans_;
    std::vector<std::string> partial_;  // plans that took a cycle as one object: not kept
};

}  // namespace ff::detail
