/*
 * Owns the game objects and runs them frame by frame. Step applies a pending scene load, runs
 * queued Starts, fixed steps, input, Update, due routines and LateUpdate, and last removes what
 * was destroyed. New objects are built silently by NewObject or Clone; Awaken then marks the
 * subtree live and Enliven runs Awake and OnEnable, while Deaden reverses the activation. Destroy
 * only marks and queues, so an object normally stays in memory until FlushDestroyed. Callbacks may
 * change the hierarchy at nearly any point, which is why flags are set before callbacks and
 * checked again after them.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

#include "engine/core/SceneSource.h"

namespace ff {

namespace {
World* gCurrent = nullptr;

// Behaviours of one object, as a snapshot: callbacks may add components while we walk.
template <class F>
void ForEachBehaviour(GameObject& go, F&& f) {
    // The size is asked again on each round and access is by index, so the list may grow during f;
    // components added meanwhile are visited as well.
    for (std::size_t i = 0; i < go.components().size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(go.components()[i].get())) f(*b);
    }
}

// Runs fn on each live entry of the queue; entries fn adds run in a further round, up to a bound.
template <class T, class F>
void DrainInRounds(std::vector<Ref<T>>& queue, int rounds, F&& fn) {
    for (int round = 0; round < rounds && !queue.empty(); ++round) {
        std::vector<Ref<T>> batch;
        // Swapping leaves the queue empty for fn to add to without disturbing the batch being
        // walked. Entries still queued after the last round wait for the next call.
        batch.swap(queue);
        for (Ref<T>& ref : batch)
            if (T* item = ref.get()) fn(*item);
    }
}

// Parents come before their children in the result; FreeSubtree relies on this when it walks the
// list backwards.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children())
        CollectSubtree(c->gameObject(), out);
}
}  // namespace

World::World(WorldOptions options)
    : prefs_(options.prefs ? std::move(options.prefs) : Preferences::InMemory()),
      app_(log_),
      random_(options.seed),
      input_(log_),
      scheduler_(time_, log_),
      scenes_(*this),
      activeScene_(std::make_unique<Scene>("", -1)) {
    // Only the first world becomes current by itself; a later one waits for MakeCurrent or its
    // first Step.
    if (gCurrent == nullptr) gCurrent = this;
}

World::~World() {
    World* previous = gCurrent;
    gCurrent = this;  // OnDestroy code may use the facades
    // Done while systems_ is still filled, because removal tells each system about each object.
    RemoveAllRoots({activeScene_.get(), &persistentScene_});
    // What is left are prefab templates and their children: no callbacks ever ran on them.
    for (auto& o : objects_)
        ForEachBehaviour(*o, [](Behaviour& b) { b.EndTasks(); });
    objects_.clear();
    // The three phase lists hold plain pointers to systems owned by systems_, so they are emptied
    // before the owners go.
    fixedSystems_.clear();
    routineSystems_.clear();
    lateSystems_.clear();
    while (!systems_.empty())
        systems_.pop_back();  // the latest place first
    if (prefs_) prefs_->Commit();
    gCurrent = previous == this ? nullptr : previous;
}

void World::UsePreferences(std::unique_ptr<Preferences> prefs) {
    if (!prefs) return;
    // Commits the old store before it is replaced, so writes still pending in it are not dropped.
    prefs_->Commit();
    prefs_ = std::move(prefs);
}

World& World::Current() {
    assert(gCurrent != nullptr && "no current world: make one and call MakeCurrent()");
    return *gCurrent;
}
World* World::CurrentOrNull() {
    return gCurrent;
}
void World::MakeCurrent() {
    gCurrent = this;
}

// ---------------------------------------------------------------------------- the frame

void World::Step(double seconds) {
    if (inFrame_) {
        log_.Error("a frame was stepped from inside a frame; ignored");
        return;
    }
    // The world stays current after the frame as well, until another world steps or is made
    // current.
    gCurrent = this;
    inFrame_ = true;
    time_.BeginFrame(TimeState::ToMicros(seconds));

    // A load comes before the Starts, so behaviours woken by the new scene get their Start and
    // first Update in this same frame.
    ApplySceneLoad();
    RunStarts();

    // With an empty accumulator, a 50 ms frame at scale 1 runs two 20 ms steps and carries 10 ms
    // over to the next frame; a 10 ms frame runs none.
    while (time_.NextFixedStep()) {
        fixedList_.Walk(*this, [this](Behaviour* b) { Guard(b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
        ForEachSystem(fixedSystems_, [this](WorldSystem& s) { s.FixedStep(time_.fixedDeltaTime()); });
    }
    time_.EndFixedSteps();

    input_.BeginFrame(time_.unscaledDeltaTime());
    pointerObjects_.Dispatch(*this, input_);

    updateList_.Walk(*this, [this](Behaviour* b) { Guard(b, "Update", [b] { b->Update(); }); });

    scheduler_.RunDue();
    ForEachSystem(routineSystems_, [](WorldSystem& s) { s.AfterRoutines(); });

    lateList_.Walk(*this, [this](Behaviour* b) { Guard(b, "LateUpdate", [b] { b->LateUpdate(); }); });
    ForEachSystem(lateSystems_, [](WorldSystem& s) { s.AfterLateUpdate(); });

    FlushDestroyed();
    // Costs nothing while no fault is recorded, and otherwise sweeps at most about once a second
    // of real time.
    if (!faults_.empty() && time_.realNowUs() >= nextFaultSweepUs_) SweepFaults(false);
    prefs_->Commit();
    inFrame_ = false;
}

void World::RunStarts() {
    // Objects made inside a Start are started in a further round of the same phase, so they
    // take part in this frame's Update; the bound stops a chain of spawners from hanging.
    DrainInRounds(startQueue_, 32, [this](Behaviour& b) {
        b.inStartQueue_ = false;
        // A behaviour switched off before its Start is dropped with started_ still false;
        // StartBehaviour queues it again when it is next switched on.
        if (!b.running_ || b.started_ || b.destroying_ || b.gameObject().destroying()) return;
        // Set before the callback, so a Start that switches its behaviour off and on again does
        // not queue a second Start.
        b.started_ = true;
        if (b.HasHook(kHookStart)) Guard(&b, "Start", [&b] { b.Start(); });
        // Checked again because Start may have switched the behaviour off or destroyed it; it must
        // not then join the update lists.
        if (b.running_ && !b.destroying_ && !b.gameObject().destroying()) JoinLists(b);
    });
}

void World::SetApplicationPaused(bool paused) {
    ForEachLive(
        [&](GameObject& go) {
            ForEachBehaviour(go, [&](Behaviour& b) {
                if (b.running_ && b.HasHook(kHookOnApplicationPause))
                    Guard(&b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
            });
        },
        false);
    if (paused) {
        // Committed after the callbacks, so what they wrote to the preferences is included.
        prefs_->Commit();
        prefs_->FoldLog();
    }
}

void World::Shutdown() {
    ForEachLive(
        [&](GameObject& go) {
            ForEachBehaviour(go, [&](Behaviour& b) {
                if (b.running_ && b.HasHook(kHookOnApplicationQuit))
                    Guard(&b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); });
            });
        },
        false);
    // Logs the repeat counts still waiting for their window to end. No object is removed here;
    // that is left to the destructor.
    SweepFaults(true);
    prefs_->Commit();
}

// ---------------------------------------------------------------------------- life cycle

void World::JoinLists(Behaviour& b) {
    if (b.HasHook(kHookFixedUpdate)) fixedList_.Add(&b);
    if (b.HasHook(kHookUpdate)) updateList_.Add(&b);
    if (b.HasHook(kHookLateUpdate)) lateList_.Add(&b);
}

void World::LeaveLists(Behaviour& b) {
    fixedList_.Remove(&b);
    updateList_.Remove(&b);
    lateList_.Remove(&b);
}

void World::StartBehaviour(Behaviour& b) {
    // Set before OnEnable, so an OnEnable that switches its own behaviour off is seen as a change
    // and gets its matching OnDisable.
    b.running_ = true;
    if (b.HasHook(kHookOnEnable)) Guard(&b, "OnEnable", [&] { b.OnEnable(); });
    if (!b.running_ || b.destroying_) return;  // OnEnable switched it off again
    if (!b.started_) {
        // A behaviour switched on, off and on again before its Start keeps the single entry it
        // already has.
        if (!b.inStartQueue_) {
            b.inStartQueue_ = true;
            startQueue_.emplace_back(&b);
        }
        return;
    }
    // Reached when a behaviour that has already had its Start is switched on again: it goes
    // straight back to its lists.
    JoinLists(b);
}

void World::StopBehaviour(Behaviour& b) {
    if (!b.running_) return;
    // Cleared before OnDisable, so stopping twice runs the callback once.
    b.running_ = false;
    LeaveLists(b);
    if (b.HasHook(kHookOnDisable)) Guard(&b, "OnDisable", [&] { b.OnDisable(); });
}

void World::Enliven(GameObject& go) {
    if (go.destroying_ || go.activeInHierarchy_) return;
    // Set before any callback: a component added inside an Awake then counts as added to an active
    // object and is woken at once by OnComponentAdded.
    go.activeInHierarchy_ = true;
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (b == nullptr || b->destroying_) continue;
        // awoken_ is not reset by deactivation, so Awake runs once in a behaviour's life. It also
        // keeps this loop from waking a component that OnComponentAdded has already woken.
        if (!b->awoken_) {
            b->awoken_ = true;
            if (b->HasHook(kHookAwake)) Guard(b, "Awake", [b] { b->Awake(); });
        }
        if (!go.activeInHierarchy_ || go.destroying_) return;  // Awake switched its own object off
        // Awake and OnEnable run as a pair for each component, so a later component of the same
        // object is not awake yet during an earlier one's OnEnable.
        if (b->enabled_ && !b->running_ && !b->destroying_) StartBehaviour(*b);
        if (!go.activeInHierarchy_ || go.destroying_) return;
    }
    // Index loop: the callbacks below may add children, or move one away (then the next one
    // is at the same index).
    const auto& children = go.transform_->children_;
    for (std::size_t i = 0; i < children.size();) {
        Transform* t = children[i];
        GameObject& child = t->gameObject();
        // A child linked by NewObject but not yet marked live is left alone; its own Awaken call
        // brings it in.
        if (child.activeSelf_ && child.live_) Enliven(child);
        if (!go.activeInHierarchy_ || go.destroying_) return;
        if (i < children.size() && children[i] == t) ++i;
    }
}

void World::Deaden(GameObject& go, bool ending) {
    if (!go.activeInHierarchy_) return;
    // Cleared before the callbacks, so finding it true again below means that a callback
    // reactivated the object.
    go.activeInHierarchy_ = false;
    // An OnDisable may switch this object on again; the activation walk then restarted what was
    // stopped, and going on would stop the rest under an active object.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (b == nullptr) continue;
        StopBehaviour(*b);
        if (go.activeInHierarchy_) return;
        // Only deactivation and destruction end tasks. StopBehaviour does not, so switching off
        // just the behaviour leaves its tasks alone.
        b->EndTasks();
    }
    const auto& children = go.transform_->children_;
    for (std::size_t i = 0; i < children.size();) {
        Transform* t = children[i];
        Deaden(t->gameObject(), ending);
        if (go.activeInHierarchy_) return;
        if (i < children.size() && children[i] == t) ++i;  // else it moved away: the next is at i
    }
}

void World::OnActiveChanged(GameObject& go) {
    if (!go.live_) return;
    Transform* parent = go.transform_->parent_;
    // Compares the wanted state with the present one, so only real changes run callbacks: a move
    // between two active parents does nothing here, while a move under an inactive one runs
    // Deaden.
    bool should = go.activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
    if (should && !go.activeInHierarchy_) {
        Enliven(go);
    } else if (!should && go.activeInHierarchy_) {
        Deaden(go, false);
    }
}

void World::OnEnabledChanged(Behaviour& b) {
    GameObject& go = b.gameObject();
    if (!go.live_ || !go.activeInHierarchy_ || b.destroying_ || go.destroying_) return;
    // Not awake yet while its object's activation walk has not reached it (switched on from a
    // sibling's Awake): the walk wakes it first and starts it then.
    if (!b.awoken_) return;
    if (b.enabled_ && !b.running_) {
        StartBehaviour(b);
    } else if (!b.enabled_ && b.running_) {
        StopBehaviour(b);
    }
}

void World::OnComponentAdded(Component& c) {
    GameObject& go = c.gameObject();
    auto* b = dynamic_cast<Behaviour*>(&c);
    // On an inactive or not yet live object nothing runs now; Enliven wakes the component when the
    // object is activated.
    if (b == nullptr || !go.live_ || !go.activeInHierarchy_ || go.destroying_) return;
    b->awoken_ = true;
    if (b->HasHook(kHookAwake)) Guard(b, "Awake", [b] { b->Awake(); });
    if (b->enabled_ && !b->running_ && !b->destroying_ && go.activeInHierarchy_) StartBehaviour(*b);
}

namespace {
// A fault that keeps coming is counted for this long before its count is logged; one that
// has not come back for that long is forgotten, so its next time is logged in full.
constexpr int64_t kFaultWindowUs = 5'000'000;
// The least time between sweeps, so a repeat count may be logged about a second after its window
// has ended.
constexpr int64_t kFaultSweepUs = 1'000'000;
}  // namespace

void detail::ReportHookFault(World& world, const Behaviour& where, const char* callback, const char* what) {
    world.ReportException(&where, callback, what);
}

void World::ReportException(const Component* where, const char* callback, const char* what) {
    // Keyed by the behaviour's address too; the Ref tells a new behaviour at an old address.
    char address[2 * sizeof(void*) + 4];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(where));
    // The zero characters keep the parts apart, since C strings cannot contain one: callback "ab"
    // with text "c" and callback "a" with text "bc" get different keys.
    std::string key = std::string(address) + '\0' + callback + '\0' + what;
    auto it = faults_.find(key);
    // A known fault is only counted while its behaviour still exists, or when it never had one.
    // Otherwise it is logged in full as a new fault.
    if (it != faults_.end() && (!it->second.hadWhere || it->second.where)) {
        ++it->second.repeats;
        it->second.lastUs = time_.realNowUs();
        return;
    }
    std::string line = std::string(callback) + " of " +
                       (where != nullptr ? where->DebugName() : std::string("?")) + ": " + what;
    log_.Error(line);
    // The first fault after a quiet spell sets the time of the first sweep, since Step does not
    // sweep while the map is empty.
    if (faults_.empty()) nextFaultSweepUs_ = time_.realNowUs() + kFaultSweepUs;
    Fault& fault = faults_[std::move(key)];
    fault.where = const_cast<Component*>(where);
    fault.hadWhere = where != nullptr;
    fault.line = std::move(line);
    fault.repeats = 0;
    fault.sinceUs = fault.lastUs = time_.realNowUs();
}

void World::SweepFaults(bool all) {
    const int64_t now = time_.realNowUs();
    nextFaultSweepUs_ = now + kFaultSweepUs;
    for (auto it = faults_.begin(); it != faults_.end();) {
        Fault& f = it->second;
        // A fault raised every frame from 0 s is passed over until about 5 s, then its count is
        // logged and a new window opens. If it last came at 7 s, the sweep at about 10 s logs the
        // remaining count and the one at about 12 s drops it. A fault that came just once is
        // dropped without a second line.
        const bool gone = all || now - f.lastUs >= kFaultWindowUs || (f.hadWhere && !f.where);
        if (!gone && now - f.sinceUs < kFaultWindowUs) {
            ++it;
            continue;
        }
        if (f.repeats > 0) {
            char span[32];
            std::snprintf(span, sizeof span, "%.1f", static_cast<double>(f.lastUs - f.sinceUs) * 1e-6);
            log_.Warning(f.line + " (" + std::to_string(f.repeats) + " more times over " + span + " s)");
        }
        if (gone) {
            it = faults_.erase(it);
        } else {
            f.repeats = 0;
            f.sinceUs = now;
            ++it;
        }
    }
}

std::vector<std::string> World::systemNames() const {
    std::vector<std::string> names;
    for (const auto& s : systems_)
        names.emplace_back(s->order().name);
    return names;
}

namespace {
bool RunsBefore(const WorldSystem& a, const WorldSystem& b) {
    // Place decides and the name breaks ties, so where asserts are compiled out two systems with
    // equal places still keep a fixed order.
    if (a.order().place != b.order().place) return a.order().place < b.order().place;
    return std::strcmp(a.order().name, b.order().name) < 0;
}
// The two overloads let InsertByPlace serve both the owning list and the lists of plain pointers.
const WorldSystem& SystemOf(const WorldSystem* s) {
    return *s;
}
const WorldSystem& SystemOf(const std::unique_ptr<WorldSystem>& s) {
    return *s;
}
}  // namespace

template <class List>
void World::InsertByPlace(List& list, typename List::value_type item) {
    // Refers to the system itself, not to the pointer, so it holds while item is moved into the
    // list.
    const WorldSystem& made = SystemOf(item);
    auto pos = std::upper_bound(list.begin(), list.end(), made, [](const WorldSystem& a, const auto& b) {
        return RunsBefore(a, SystemOf(b));
    });
    // Taken before the insert, which invalidates pos. A walk at index 2 moves to 3 when the new
    // system goes in at 1; without that it would run the system before it a second time.
    const auto at = static_cast<std::size_t>(pos - list.begin());
    list.insert(pos, std::move(item));
    // A walk at or past the new place goes on with the same system it was at.
    for (SystemWalk& walk : systemWalks_)
        if (walk.list == &list && *walk.at >= at) ++*walk.at;
}

void World::AddSystem(std::unique_ptr<WorldSystem> system) {
    WorldSystem* raw = system.get();
    for ([[maybe_unused]] const auto& other : systems_)
        assert(other->order().place != raw->order().place && "two world systems declare the same place");
    // Read before the owning pointer is moved. A system that asks for no phase still lands in
    // systems_ and so hears of removed objects and loaded scenes.
    const uint32_t phases = raw->order().phases;
    InsertByPlace(systems_, std::move(system));
    if ((phases & kPhaseFixedStep) != 0) InsertByPlace(fixedSystems_, raw);
    if ((phases & kPhaseAfterRoutines) != 0) InsertByPlace(routineSystems_, raw);
    if ((phases & kPhaseAfterLateUpdate) != 0) InsertByPlace(lateSystems_, raw);
}

Component* World::PublishedInstance(std::type_index type) const {
    auto it = instances_.find(type);
    // The entry stays in the map after its component is gone; the Ref then gives nullptr.
    return it == instances_.end() ? nullptr : it->second.get();
}

void World::PublishInstance(std::type_index type, Component& instance) {
    instances_[type] = &instance;
}

void World::ReportSystemException(const char* what) {
    log_.Error(std::string("engine service: ") + what);
}

void World::CallOperation(Component& target, const OperationInfo& op, std::span<const OpArg> args) {
    if (!op.Fits(args)) {
        std::string given = "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            given += (i ? ", " : "") + std::string(ArgKindName(args[i].kind));
        log_.Error(target.type().name() + "." + op.name + op.Signature() + " on " + target.DebugName() +
                   " was called with " + given + "); the call is skipped");
        return;
    }
    Guard(&target, op.name.c_str(), [&] { op.invoke(&target, args); });
}

// ---------------------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name, Scene* scene, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->name_ = std::move(name);
    raw->world_ = this;
    // A parent's scene wins over the scene argument, which keeps a subtree within one scene.
    raw->scene_ = parent != nullptr ? parent->gameObject().scene_ : scene;
    auto t = std::make_unique<Transform>();
    t->gameObject_ = raw;
    t->type_ = &TypeOf<Transform>();
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    if (parent != nullptr) {
        parent->children_.push_back(raw->transform_);
        raw->transform_->parent_ = parent;
    } else if (raw->scene_ != nullptr) {
        raw->scene_->roots_.push_back(raw);
    }
    // Remembers the object's place in objects_, so FreeSubtree can remove it without a search.
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    return raw;
}

void World::Awaken(GameObject& root) {
    if (root.isTemplate()) return;  // prefab templates never run
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    // The whole subtree is marked before the first callback, because Enliven skips children that
    // are not live.
    for (GameObject* go : all)
        go->live_ = true;
    OnActiveChanged(root);
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    GameObject* go = NewObject(std::move(name), activeScene_.get(), parent);
    Awaken(*go);
    return go;
}

GameObject* World::Clone(const GameObject& original, Scene* scene, Transform* parent,
                         std::unordered_map<Object*, Object*>& map) {
    GameObject* copy = NewObject(original.name_, scene, parent);
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    Transform& ot = *original.transform_;
    Transform& ct = *copy->transform_;
    ct.localPosition_ = ot.localPosition_;
    ct.localRotation_ = ot.localRotation_;
    ct.localScale_ = ot.localScale_;
    map[const_cast<GameObject*>(&original)] = copy;
    map[&ot] = &ct;
    for (const auto& c : original.components_) {
        // NewObject has already made the Transform, and its values were copied above. Components
        // on their way out are not copied.
        if (c.get() == &ot || c->destroying()) continue;
        const TypeInfo& type = c->type();
        std::unique_ptr<Component> made = type.Create();
        if (!made) {
            log_.Error("cannot copy component '" + type.name() + "' of " + original.DebugName() +
                       ": its class is not registered");
            // The rest of the copy goes on. Without a map entry, CopyFieldsDeep passes this
            // component over.
            continue;
        }
        type.LabelReferences(made.get());
        Component* raw = copy->AttachComponent(std::move(made), type, type.hooks());
        map[c.get()] = raw;
    }
    for (Transform* child : ot.children_) {
        if (!child->gameObject().destroying_) Clone(child->gameObject(), scene, &ct, map);
    }
    return copy;
}

void World::CopyFieldsDeep(const GameObject& original, const std::unordered_map<Object*, Object*>& map) {
    // A reference to something inside the copied tree is turned to its copy, while one to anything
    // outside has no map entry and stays: a link to the original's own child leads to the copy's
    // child.
    RefRemap remap = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    for (const auto& c : original.components_) {
        auto it = map.find(c.get());
        if (it == map.end() || c.get() == original.transform_) continue;
        c->type().CopyFields(it->second, c.get(), remap);
        if (auto* b = dynamic_cast<Behaviour*>(it->second)) {
            // Written straight to the field, as the copy is not live yet; Awaken acts on the value
            // later.
            b->enabled_ = static_cast<const Behaviour*>(c.get())->enabled_;
        }
        if (auto* copied = dynamic_cast<Component*>(it->second)) copied->CopiedFrom(*c);
    }
    for (Transform* child : original.transform_->children_) {
        auto it = map.find(&child->gameObject());
        if (it != map.end()) CopyFieldsDeep(child->gameObject(), map);
    }
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateAt(original, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    return InstantiateAt(original, parent, &position, &rotation);
}

GameObject* World::InstantiateAt(const GameObject& original, Transform* parent, const Vector3* position,
                                 const Quaternion* rotation) {
    // Clone leaves out components being destroyed, so copying such an object would give one
    // stripped of its parts.
    if (original.destroying_) {
        log_.Error("cannot copy " + original.DebugName() + ": it has been destroyed");
        return nullptr;
    }
    GameObject* copy = Copy(original, activeScene_.get(), parent);
    // Placed before Awake, so the copy wakes where it is meant to be.
    if (position != nullptr) copy->transform_->SetPosition(*position);
    if (rotation != nullptr) copy->transform_->SetRotation(*rotation);
    Awaken(*copy);
    return copy;
}

GameObject* World::Copy(const GameObject& original, Scene* scene, Transform* parent) {
    std::unordered_map<Object*, Object*> map;
    GameObject* copy = Clone(original, scene, parent, map);
    // A second pass over the finished tree: a field may refer to an object that Clone makes later,
    // so all copies must be in the map before any reference is remapped.
    CopyFieldsDeep(original, map);
    return copy;
}

void World::AdoptIntoScene(GameObject& root, Scene& scene) {
    if (!root.isTemplate() || root.transform_->parent_ != nullptr) {
        log_.Error("only a root template can be moved into a scene: " + root.DebugName());
        return;
    }
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    for (GameObject* go : all)
        go->scene_ = &scene;
    // Links the tree without running it; the callbacks wait until the root is given to Awaken, as
    // ApplySceneLoad does with the new scene's roots.
    scene.roots_.push_back(&root);
}

void World::DiscardTemplate(GameObject& root) {
    if (!root.isTemplate() || root.live_) {
        log_.Error("only a template that never ran can be discarded: " + root.DebugName());
        return;
    }
    // No OnDestroy is run and no system is told, since nothing in the tree was ever awake.
    DetachFromParentOrScene(root);
    FreeSubtree(root);
}

void World::FreeSubtree(GameObject& root) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    // Goes backwards, so children are freed before their parents.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* go = *it;
        ForEachBehaviour(*go, [](Behaviour& b) { b.EndTasks(); });
        // Casting to void pointer gives the address of the complete object, whichever base class
        // the pointer had.
        for (const auto& c : go->components_)
            scheduler_.ObjectRemoved(dynamic_cast<const void*>(c.get()));
        std::size_t index = go->worldIndex_;
        // Taken out first, so the object's destructor runs only once objects_ is in order again.
        std::unique_ptr<GameObject> owned = std::move(objects_[index]);
        // Fills the gap with the last object: when slot 1 of 5 is freed, the object from slot 4
        // moves there, gets worldIndex_ 1, and the list shrinks to 4.
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->worldIndex_ = index;
        }
        objects_.pop_back();
        owned->transform_->children_.clear();  // they are freed in this loop too
        owned.reset();
    }
}

void World::MarkDestroying(GameObject& go) {
    // Marks the whole subtree and takes it off the update lists at once, but OnDisable and
    // OnDestroy wait for RemoveNow. Marking again is harmless, and RemoveNow does so to catch
    // children added since.
    go.destroying_ = true;
    for (auto& c : go.components_) {
        c->destroying_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            LeaveLists(*b);
            b->EndTasks();
        }
    }
    for (Transform* child : go.transform_->children_)
        MarkDestroying(child->gameObject());
}

void World::Destroy(Object* target, double delay) {
    if (target == nullptr) return;
    if (delay > 0) {
        // Held as a Ref, so a target already gone when the delay ends is skipped.
        Ref<Object> ref(target);
        scheduler_.ScheduleCall(
            nullptr,
            [this, ref] {
                if (ref) Destroy(ref.get());
            },
            "Destroy", delay, -1);
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        // Destroying a parent marks its children, so a later call on one of them adds no second
        // queue entry.
        if (go->destroying_) return;
        if (go->isTemplate()) {
            log_.Error("cannot destroy the prefab " + go->DebugName() + "; destroy its copies instead");
            return;
        }
        MarkDestroying(*go);
        // Queued, not freed, because the caller may be a method of this very object.
        destroyQueue_.emplace_back(go);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->destroying_) return;
        if (dynamic_cast<Transform*>(c) != nullptr) {
            log_.Error("cannot remove the Transform of " + c->gameObject().DebugName() +
                       "; destroy the object instead");
            return;
        }
        c->destroying_ = true;
        // Only this component stops; its object and the other components go on.
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            LeaveLists(*b);
            b->EndTasks();
        }
        destroyQueue_.emplace_back(c);
        return;
    }
    log_.Error("cannot destroy " + target->DebugName() + ": assets live as long as the game");
}

void World::DetachFromParentOrScene(GameObject& go) {
    Transform& t = *go.transform_;
    if (t.parent_ != nullptr) {
        auto& s = t.parent_->children_;
        s.erase(std::find(s.begin(), s.end(), &t));
        t.parent_ = nullptr;
    } else if (go.scene_ != nullptr) {
        auto& roots = go.scene_->roots_;
        auto it = std::find(roots.begin(), roots.end(), &go);
        if (it != roots.end()) roots.erase(it);
    }
}

void World::RemoveNow(GameObject& root) {
    MarkDestroying(root);
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    // Each stage covers the whole subtree before the next begins: first the stops, then OnDestroy,
    // then the freeing. OnDestroy code can therefore still reach the other objects of the tree.
    for (GameObject* go : all) {
        go->activeInHierarchy_ = false;
        ForEachBehaviour(*go, [&](Behaviour& b) { StopBehaviour(b); });
    }
    for (GameObject* go : all) {
        ForEachBehaviour(*go, [&](Behaviour& b) {
            // A behaviour whose object was never active has not had its Awake, and gets no
            // OnDestroy either.
            if (b.awoken_ && b.HasHook(kHookOnDestroy)) Guard(&b, "OnDestroy", [&] { b.OnDestroy(); });
        });
        ForEachSystem(systems_, [go](WorldSystem& s) { s.ObjectRemoved(*go); });
    }
    DetachFromParentOrScene(root);
    FreeSubtree(root);  // walks the tree again: OnDestroy may have added children, which go too
}

void World::RemoveAllRoots(std::initializer_list<Scene*> scenes) {
    // Taken one at a time from the live lists, not from a copy: OnDestroy code may make, move
    // or keep roots meanwhile. Past the budget (an object that makes another in every OnDestroy)
    // the rest go without callbacks, so this ends.
    std::size_t budget = 4096;
    // Ten roots at the start allow 4096 + 10 = 4106 removals with callbacks.
    for (Scene* s : scenes)
        budget += s->roots_.size();
    bool warned = false;
    // Goes round again after any removal, since OnDestroy code of one scene may have added roots
    // to a scene already emptied.
    for (bool again = true; again;) {
        again = false;
        for (Scene* s : scenes) {
            while (!s->roots_.empty()) {
                again = true;
                GameObject& root = *s->roots_.front();
                if (budget > 0) {
                    --budget;
                    RemoveNow(root);
                    continue;
                }
                if (!warned)
                    log_.Error("objects kept making objects in OnDestroy; the rest go without callbacks");
                warned = true;
                MarkDestroying(root);
                std::vector<GameObject*> all;
                CollectSubtree(root, all);
                for (GameObject* go : all) {
                    go->activeInHierarchy_ = false;
                    ForEachSystem(systems_, [go](WorldSystem& sys) { sys.ObjectRemoved(*go); });
                }
                DetachFromParentOrScene(root);
                FreeSubtree(root);
            }
        }
    }
}

void World::RemoveComponentNow(Component& c) {
    GameObject& go = c.gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        StopBehaviour(*b);
        if (b->awoken_ && b->HasHook(kHookOnDestroy)) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
        // Comes after OnDestroy, so tasks begun in that callback are ended too.
        b->EndTasks();
    }
    scheduler_.ObjectRemoved(dynamic_cast<const void*>(&c));
    auto& list = go.components_;
    // Looked up only now, because the callbacks may have added components and shifted the list.
    // The erase frees c, so nothing may touch it afterwards.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more; those go in the same frame. An entry already gone with its
    // object or scene is skipped.
    DrainInRounds(destroyQueue_, 64, [this](Object& o) {
        if (auto* go = dynamic_cast<GameObject*>(&o)) {
            RemoveNow(*go);
        } else if (auto* c = dynamic_cast<Component*>(&o)) {
            RemoveComponentNow(*c);
        }
    });
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr || object->isTemplate()) return;
    GameObject& root = object->transform_->root().gameObject();
    if (&root != object) {
        log_.Warning("DontDestroyOnLoad only works for root objects: keeping the whole of " +
                     root.DebugName() + ", which holds " + object->DebugName());
    }
    if (root.scene_ == &persistentScene_) return;
    auto& roots = root.scene_->roots_;
    roots.erase(std::find(roots.begin(), roots.end(), &root));
    // ApplySceneLoad clears only the active scene's roots, so being listed here is what carries
    // the tree through a load.
    persistentScene_.roots_.push_back(&root);
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    for (GameObject* go : all) {
        // Each object holds its own scene pointer, so the whole subtree must be switched, not just
        // the root.
        go->scene_ = &persistentScene_;
        go->persistent_ = true;
    }
}

void World::ForEachLive(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    for (const Scene* scene : std::initializer_list<const Scene*>{activeScene_.get(), &persistentScene_}) {
        // A copy, so fn may add or move roots during the walk; roots added meanwhile are not
        // visited.
        std::vector<GameObject*> roots = scene->roots_;
        for (GameObject* r : roots) {
            r->ForEachInHierarchy(includeInactive, [&](const GameObject& go) {
                if (!go.destroying_) fn(const_cast<GameObject&>(go));
                return true;
            });
        }
    }
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachLive(
        [&](GameObject& go) {
            // The walk goes on after a match, but the first one is kept. The active scene is
            // walked first, so its objects win over persistent ones.
            if (found == nullptr && go.tag_ == tag) found = &go;
        },
        false);
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachLive(
        [&](GameObject& go) {
            if (go.tag_ == tag) out.push_back(&go);
        },
        false);
    return out;
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        // "/Root/Arm/Hand" splits into the root name "Root" and the path "Arm/Hand" below it. If
        // the first such root lacks that path, the next root of the same name is tried.
        std::string_view rest = nameOrPath.substr(1);
        std::size_t slash = rest.find('/');
        std::string_view rootName = rest.substr(0, slash);
        for (const Scene* scene :
             std::initializer_list<const Scene*>{activeScene_.get(), &persistentScene_}) {
            for (GameObject* r : scene->roots_) {
                if (r->name_ != rootName || r->destroying_ || !r->activeInHierarchy_) continue;
                if (slash == std::string_view::npos) return r;
                Transform* t = r->transform_->Find(rest.substr(slash + 1));
                if (t != nullptr && t->gameObject().activeInHierarchy_) return &t->gameObject();
            }
        }
        return nullptr;
    }
    // Without a leading slash the whole text is compared with single names, so "Arm/Hand" is not
    // followed as a path here.
    GameObject* found = nullptr;
    ForEachLive(
        [&](GameObject& go) {
            if (found == nullptr && go.name_ == nameOrPath) found = &go;
        },
        false);
    return found;
}

// ---------------------------------------------------------------------------- scenes

void World::ApplySceneLoad() {
    if (!scenes_.pending_) return;
    SceneManager::Request request = *scenes_.pending_;
    // Cleared before the work begins: a failed load is not tried again each frame, and a load
    // asked for by the callbacks below is kept for the next Step.
    scenes_.pending_.reset();
    if (!scenes_.source_) {
        log_.Error("Scene '" + request.name + "' couldn't be loaded: no scene source is installed");
        return;
    }
    // Prepared before anything is removed, so a failure leaves the current scene untouched.
    std::unique_ptr<PreparedScene> prepared = scenes_.source_->Prepare(*this, request.name);
    if (!prepared) {
        log_.Error("Scene '" + request.name + "' has errors and was not loaded; the current scene stays");
        return;
    }
    RemoveAllRoots({activeScene_.get()});
    // Clears what is still queued, such as persistent objects destroyed by the old scene's
    // OnDestroy code, before the new scene is built.
    FlushDestroyed();
    prefs_->FoldLog();  // a load frame is long anyway; the frames of play stay short
    activeScene_->loaded_ = false;
    activeScene_ = std::make_unique<Scene>(request.name, request.index);
    prepared->Build(*this, *activeScene_);
    // Copied because an Awake may add or remove roots. The scene is fully built by now, so the
    // first Awake can already find the other roots.
    std::vector<GameObject*> roots = activeScene_->roots_;
    for (GameObject* r : roots)
        Awaken(*r);
    // Systems hear of the scene before the listeners do; both come after the new roots' Awake and
    // before their Start.
    ForEachSystem(systems_, [](WorldSystem& s) { s.SceneLoaded(); });
    scenes_.RaiseSceneLoaded(*activeScene_);
}

// ---------------------------------------------------------------------------- free functions

namespace {
World& WorldOf(const Object* o) {
    if (auto* go = dynamic_cast<const GameObject*>(o)) return go->world();
    if (auto* c = dynamic_cast<const Component*>(o)) return c->world();
    // Neither an object nor a component, so it has no world of its own; Destroy on the current
    // world then logs the refusal.
    return World::Current();
}
}  // namespace

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return original.world().Instantiate(original, position, rotation, parent);
}
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return original.world().Instantiate(original, parent);
}
void Destroy(Object* target, double delay) {
    if (target != nullptr) WorldOf(target).Destroy(target, delay);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object != nullptr) object->world().DontDestroyOnLoad(object);
}
GameObject* FindWithTag(std::string_view tag) {
    return World::Current().FindWithTag(tag);
}
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    return World::Current().FindGameObjectsWithTag(tag);
}

}  // namespace ff
