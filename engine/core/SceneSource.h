#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ff {

class Scene;
class World;

// A scene read and checked, ready to be built into the world.
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
    // Creates the scene's objects (not yet awake) as roots of `into`. Cannot fail: every
    // check was made when it was prepared.
    virtual void Build(World& world, Scene& into) = 0;
};

// Where scenes come from (files, inline text in tests). Installed by the data module.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // The scenes in build order.
    [[nodiscard]] virtual std::vector<std::string> BuildList() const = 0;
    // Other names of scenes of the build list (old name -> scene name). Loading an alias
    // loads the scene it names; the active scene then has the scene's own name.
    [[nodiscard]] virtual std::map<std::string, std::string> Aliases() const { return {}; }
    // nullptr when the scene cannot load; every problem has been logged by then.
    virtual std::unique_ptr<PreparedScene> Prepare(World& world, const std::string& name) = 0;
};

}  // namespace ff
