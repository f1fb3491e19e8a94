#pragma once

#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookList.h"
#include "engine/core/PointerObjects.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"

namespace ff {

struct WorldOptions {
    std::unique_ptr<Preferences> prefs;  // in memory when empty
    uint64_t seed = 0;
};

// One running game: its objects, scenes, clocks and services. The frame, in order:
//   1. a scene load asked for in the last frame: unload (persistent objects stay), fold the
//      preferences' log back into their file (Preferences::FoldLog), build,
//      Awake/OnEnable parent before child, then each system's SceneLoaded (the navigation
//      mesh is baked, the scene's look applied, a press held in the old scene dropped), then
//      the scene-loaded listeners;
//   2. Start of every active, enabled behaviour that has not started;
//   3. fixed steps of 0.02 s of scaled time: FixedUpdate, then physics (the step, then the
//      trigger and collision callbacks);
//   4. input is sampled, and the object the pointer pressed gets OnMouseDown, OnMouseDrag or
//      OnMouseUp (PointerObjects.h);
//   5. Update;
//   6. routines and timed calls whose waits are over, then navigation agents move, then
//      tweens advance, then the ad networks' events queued since the last frame arrive;
//   7. LateUpdate, then animation (clip events, state callbacks, the IK pass), particles,
//      the physics collider lines, the screen overlay takes the frame's textures, and the
//      sounds catch up with the clock;
//   8. objects destroyed during the frame are removed (OnDisable, OnDestroy, then each
//      system's ObjectRemoved) and their Refs go empty; then the preferences written in the
//      frame are committed together.
// Systems run by the place each declares (WorldSystem.h), the same in every phase, so which
// component a scene happens to mention first changes nothing. A system made during a phase
// joins it at once if its place is still to come. The places:
//     100  navigation         after routines (agents); scene loads (the bake)
//     200  tweens             after routines (tween addon)
//     250  ad events          after routines: the simulated ad networks' queued events (addon)
//     260  primary ad network after routines, after its events: lets go of ads nobody holds (addon)
//     300  animation          after LateUpdate
//     400  particles          after LateUpdate: emitters have this frame's animated pose
//     500  physics            fixed steps; after LateUpdate (collider lines, of the final pose)
//     600  screen overlay     after LateUpdate: textures asked for by animation events count
//     700  audio              after LateUpdate, last: sounds started anywhere in the frame
//     800  render settings    scene loads
//     810  UI events          scene loads
//     820  cameras, 830 screen size, 840 debug lines, 850 assets, 860 haptics (addon),
//          870 second ad network (addon), 880 app-open manager (addon): no frame work,
//          only asked by others
// Between behaviours, within one of FixedUpdate, Update and LateUpdate, a frame promises:
//   - behaviours of one class run in the order they joined the callback (became active and
//     enabled; the first time after their Start), so parent before child as the scene builds
//     them; one that is switched off and on again joins at the end of its class;
//   - classes run one after the other, all of a class's behaviours together, each class at the
//     place where its first behaviour joined in this world (it keeps that place for the world's
//     life, through scene loads); a class's run calls its code directly, not through a virtual
//     call per behaviour (HookBatch);
//   - nothing more: which of two classes runs first depends on which joined first. A behaviour
//     that needs another's work of the same frame reads it a phase later (in LateUpdate).
// Awake, OnEnable and Start keep the scene's order (parent before child), whatever the class.
// Objects added to or removed from a callback list while it is walked take effect after the
// walk. An exception from a callback is logged with its behaviour and object; the frame goes
// on. The same fault from the same behaviour and callback again and again (every frame or
// fixed step) is logged once, then counted: the count is logged every few seconds while it
// goes on, and at Shutdown.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to through the static facades. Set by MakeCurrent; a world
    // is also made current while it steps.
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    // ---- services ----
    // Replaces the preference store (in memory until then), committing the old one first.
    void UsePreferences(std::unique_ptr<Preferences> prefs);
    Log& log() { return log_; }
    Preferences& prefs() { return *prefs_; }
    Application& app() { return app_; }
    Random& random() { return random_; }
    InputState& input() { return input_; }
    TimeState& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    PointerObjects& pointerObjects() { return pointerObjects_; }
    SceneManager& scenes() { return scenes_; }

    // ---- the frame ----
    // One frame of `seconds` real time (scaled by the time scale for game time).
    void Step(double seconds);
    // Application focus as on a phone: paused sends OnApplicationPause(true), commits the
    // preferences and folds their log; the caller stops stepping until resumed.
    void SetApplicationPaused(bool paused);
    // OnApplicationQuit to every live behaviour, the counts of repeated faults not yet
    // logged, then a final commit.
    void Shutdown();

    // ---- objects ----
    // A new empty object in the active scene (or under `parent`), awake at once.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // A copy of an object or prefab template with all its components and children. References
    // inside the copied hierarchy point to the copies. Awake/OnEnable run before it returns.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Removed at the end of the frame (or after `delay` seconds of game time). A destroyed
    // object takes no further part: no Start, Update or routines; OnDisable and OnDestroy
    // come at removal.
    void Destroy(Object* target, double delay = 0);
    // Keeps a root object (and all below it) through scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // Active objects only, in scene order (the persistent objects after the scene's).
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // A name, or a path "/Root/Child" from a root.
    [[nodiscard]] GameObject* Find(std::string_view nameOrPath) const;
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    [[nodiscard]] Scene& activeScene() { return *activeScene_; }
    [[nodiscard]] Scene& persistentScene() { return persistentScene_; }
    [[nodiscard]] std::size_t objectCount() const { return objects_.size(); }

    // ---- systems ----
    template <class T>
    T& GetSystem();  // made on first use
    template <class T>
    [[nodiscard]] T* FindSystem() const;
    // The names of the systems made so far, in the order they run.
    [[nodiscard]] std::vector<std::string> systemNames() const;

    // ---- one published instance per class and world (Singleton.h) ----
    // The live instance published for the class, or nullptr.
    [[nodiscard]] Component* PublishedInstance(std::type_index type) const;
    void PublishInstance(std::type_index type, Component& instance);

    // ---- for loaders: objects built first and woken once complete ----
    // A new object not yet awake; `scene` nullptr makes a prefab template, which never runs.
    GameObject* NewObject(std::string name, Scene* scene, Transform* parent);
    // Brings a built hierarchy to life: Awake/OnEnable parent before child.
    void Awaken(GameObject& root);
    // A copy of `original` with its components, fields and children, not yet awake; `scene`
    // nullptr (and no parent) makes another template.
    GameObject* Copy(const GameObject& original, Scene* scene, Transform* parent);
    // Moves a template hierarchy (built as staging) into a scene as a root, not yet awake.
    void AdoptIntoScene(GameObject& templateRoot, Scene& scene);
    // Frees a template hierarchy at once; no callbacks ran on it, so none run now.
    void DiscardTemplate(GameObject& templateRoot);
    // Logs an exception thrown by a callback with its behaviour and object; the same fault
    // of the same behaviour and callback again is counted instead (see the frame above).
    void ReportException(const Component* where, const char* callback, const char* what);
    // Calls an operation found through reflection, logging a missing reference like a callback.
    // Arguments that do not fit its parameters are logged and the call skipped.
    void CallOperation(Component& target, const OperationInfo& op, std::span<const OpArg> args = {});

    // ---- used by objects and behaviours ----
    static std::vector<GameObject*>& RootsOf(Scene& scene) { return scene.roots_; }
    static void SetSceneOf(GameObject& object, Scene* scene) { object.scene_ = scene; }
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Behaviour& behaviour);
    void OnComponentAdded(Component& component);
    template <class F>
    void Guard(const Component* where, const char* callback, F&& f);

private:
    friend class Transform;
    friend class GameObject;
    friend class SceneManager;

    void Enliven(GameObject& object);              // activation walk, parent before child
    void Deaden(GameObject& object, bool ending);  // deactivation walk
    GameObject* InstantiateAt(const GameObject& original, Transform* parent, const Vector3* position,
                              const Quaternion* rotation);
    void JoinLists(Behaviour& b);
    void LeaveLists(Behaviour& b);
    void StartBehaviour(Behaviour& b);
    void StopBehaviour(Behaviour& b);
    void RunStarts();
    void Walk(HookList& list, const char* name, void (Behaviour::*hook)());
    void ApplySceneLoad();
    void FlushDestroyed();
    void MarkDestroying(GameObject& object);
    void RemoveNow(GameObject& object);
    void RemoveAllRoots(std::initializer_list<Scene*> scenes);  // unload, teardown
    void RemoveComponentNow(Component& component);
    void DetachFromParentOrScene(GameObject& object);
    GameObject* Clone(const GameObject& original, Scene* scene, Transform* parent,
                      std::unordered_map<Object*, Object*>& map);
    void FreeSubtree(GameObject& root);
    void CopyFieldsDeep(const GameObject& original, const std::unordered_map<Object*, Object*>& map);
    void ForEachLive(const std::function<void(GameObject&)>& fn, bool includeInactive) const;

    Log log_;
    std::unique_ptr<Preferences> prefs_;
    Application app_;
    Random random_;
    InputState input_;
    TimeState time_;
    Scheduler scheduler_;
    PointerObjects pointerObjects_;
    SceneManager scenes_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unique_ptr<Scene> activeScene_;
    Scene persistentScene_{"DontDestroyOnLoad", -1};
    HookList fixedList_{0};
    HookList updateList_{1};
    HookList lateList_{2};
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    // Every system, by place; and those of each phase, by place.
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> fixedSystems_;
    std::vector<WorldSystem*> routineSystems_;
    std::vector<WorldSystem*> lateSystems_;
    // The index each walk under way is at, so a system made inside a hook (GetSystem) can be
    // slotted in without the walk skipping or repeating one.
    struct SystemWalk {
        const void* list;
        std::size_t* at;
    };
    std::vector<SystemWalk> systemWalks_;
    void AddSystem(std::unique_ptr<WorldSystem> system);
    template <class List>
    void InsertByPlace(List& list, typename List::value_type item);
    // By index, so a system made meanwhile takes part at once if its place is still to come.
    // A system that throws is logged and the others still run.
    template <class List, class F>
    void ForEachSystem(List& list, F&& f) {
        std::size_t i = 0;
        systemWalks_.push_back({&list, &i});
        for (; i < list.size(); ++i) {
            try {
                f(*list[i]);
            } catch (const std::exception& e) {
                ReportSystemException(e.what());
            } catch (...) {
                ReportSystemException("unknown exception");
            }
        }
        systemWalks_.pop_back();
    }
    void ReportSystemException(const char* what);
    std::unordered_map<std::type_index, WorldSystem*> systemsByType_;

    std::unordered_map<std::type_index, Ref<Component>> instances_;

    // Faults logged lately, by behaviour, callback and message; see ReportException.
    struct Fault {
        Ref<Component> where;  // empty once it is gone: a new one at its address starts afresh
        bool hadWhere = false;
        std::string line;     // as it was logged
        long repeats = 0;     // since it was last logged or counted
        int64_t sinceUs = 0;  // real time of that
        int64_t lastUs = 0;   // real time it last came
    };
    std::unordered_map<std::string, Fault> faults_;
    int64_t nextFaultSweepUs_ = 0;
    // Logs the counts of faults that went on for a few seconds, and forgets those that have
    // not come back for as long (all of them when `all`).
    void SweepFaults(bool all);
    bool inFrame_ = false;
};

template <class F>
void World::Guard(const Component* where, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportException(where, callback, e.what());
    } catch (...) {
        ReportException(where, callback, "unknown exception");
    }
}

template <class T>
T& World::GetSystem() {
    static_assert(std::is_base_of_v<WorldSystem, T>);
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    if (it != systemsByType_.end()) return static_cast<T&>(*it->second);
    static_assert(
        requires { T::kOrder; },
        "a world system declares where it runs: static constexpr SystemOrder kOrder (WorldSystem.h)");
    static_assert(T::kOrder.phases == SystemPhasesOf<T>(),
                  "kOrder.phases must name exactly the phase hooks the system overrides");
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    owned->order_ = T::kOrder;
    systemsByType_[std::type_index(typeid(T))] = owned.get();
    AddSystem(std::move(owned));
    return ref;
}

template <class T>
T* World::FindSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachLive(
        [&](GameObject& go) {
            if (found == nullptr) found = go.GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachLive(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>())
                out.push_back(t);
        },
        includeInactive);
    return out;
}

// ---- free functions for game code: they act on the object's own world, or the current one ----
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
void Destroy(Object* target, double delay = 0);
void DontDestroyOnLoad(GameObject* object);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

}  // namespace ff
