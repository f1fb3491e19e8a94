/*
 * Turns scene names and build indices into a single pending request, and tells listeners when a
 * scene has loaded. Both LoadScene overloads check their argument against the source's build list
 * and only store the result, so the active scene is unchanged when they return. Listeners sit in
 * one vector: removal empties an entry, and the end of a raise erases it.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/SceneSource.h"
#include "engine/core/World.h"

namespace ff {

SceneManager::SceneManager(World& world) : world_(world) {}
SceneManager::~SceneManager() = default;

void SceneManager::SetSource(std::unique_ptr<SceneSource> source) {
    source_ = std::move(source);
}

std::vector<std::string> SceneManager::buildList() const {
    return source_ ? source_->BuildList() : std::vector<std::string>{};
}

// Names in the build list win over aliases, and an alias whose target is not in the list still
// gives -1. With the list Menu, Level1 and the alias Old -> Level1, "Old" gives 1.
int SceneManager::GetBuildIndex(const std::string& name) const {
    std::vector<std::string> list = buildList();
    auto it = std::find(list.begin(), list.end(), name);
    if (it == list.end() && source_) {
        std::map<std::string, std::string> aliases = source_->Aliases();
        if (auto alias = aliases.find(name); alias != aliases.end())
            it = std::find(list.begin(), list.end(), alias->second);
    }
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneManager::LoadScene(const std::string& name) {
    int index = GetBuildIndex(name);
    if (index < 0) {
        world_.log().Error(
            "Scene '" + name +
            "' couldn't be loaded because it is not in the build list: add it to assets/build.json");
        return;
    }
    pending_ = Request{buildList()[static_cast<std::size_t>(index)], index};
}

void SceneManager::LoadScene(int buildIndex) {
    std::vector<std::string> list = buildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        world_.log().Error("Scene with build index " + std::to_string(buildIndex) +
                           " couldn't be loaded: the build list has " + std::to_string(list.size()) +
                           " scenes");
        return;
    }
    pending_ = Request{list[static_cast<std::size_t>(buildIndex)], buildIndex};
}

Scene& SceneManager::activeScene() const {
    return world_.activeScene();
}

int SceneManager::AddSceneLoadedListener(Listener fn, Behaviour* owner) {
    int id = nextId_++;
    // The owned flag tells a listener that never had an owner from one whose owner is gone; in
    // both cases the Ref is empty.
    listeners_.push_back(Entry{id, Ref<Behaviour>(owner), owner != nullptr, std::move(fn)});
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    for (Entry& e : listeners_)
        if (e.id == id) e.fn = nullptr;  // erased after the current raise, if any
}

void SceneManager::RaiseSceneLoaded(Scene& scene) {
    // Index loop: a listener may add listeners; those hear the next load.
    std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = listeners_[i];
        if (!e.fn || (e.owned && !e.owner)) continue;
        Listener fn = e.fn;  // a copy: the listener may remove itself
        // Read before the call: a listener that adds another may make the vector reallocate, so e
        // must not be used afterwards.
        Component* where = e.owner.get();
        if (where != nullptr) {
            world_.Guard(where, "sceneLoaded", [&] { fn(scene); });
        } else {
            try {
                fn(scene);
            } catch (const std::exception& ex) {
                world_.log().Error(std::string("sceneLoaded listener: ") + ex.what());
            }
        }
    }
    // Erasing waits until the loop is over, because it shifts the indices the loop counts on.
    std::erase_if(listeners_, [](const Entry& e) { return !e.fn || (e.owned && !e.owner); });
}

}  // namespace ff
