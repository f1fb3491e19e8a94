#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace ff {

class Behaviour;
class Scene;
class SceneSource;
class World;

// The build list and scene requests. A load asked for during a frame takes effect at the
// start of the next one; asking again before then replaces the request.
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void SetSource(std::unique_ptr<SceneSource> source);
    [[nodiscard]] SceneSource* source() const { return source_.get(); }

    [[nodiscard]] std::vector<std::string> buildList() const;
    [[nodiscard]] int sceneCountInBuildSettings() const { return static_cast<int>(buildList().size()); }
    // -1 when the name is neither in the build list nor an alias of a scene in it.
    [[nodiscard]] int GetBuildIndex(const std::string& name) const;

    // Unknown names and indices are logged and ignored: the current scene stays.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    [[nodiscard]] bool loadPending() const { return pending_.has_value(); }

    [[nodiscard]] Scene& activeScene() const;

    // Called after each load, once the new scene's objects are awake. A listener with an owner
    // is dropped when the owner is destroyed.
    using Listener = std::function<void(Scene&)>;
    int AddSceneLoadedListener(Listener fn, Behaviour* owner = nullptr);
    void RemoveSceneLoadedListener(int id);

private:
    friend class World;
    struct Request {
        std::string name;
        int index;
    };
    struct Entry {
        int id;
        Ref<Behaviour> owner;
        bool owned;
        Listener fn;
    };
    void RaiseSceneLoaded(Scene& scene);

    World& world_;
    std::unique_ptr<SceneSource> source_;
    std::optional<Request> pending_;
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace ff
