#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "addons/tween/Ease.h"
#include "addons/tween/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Vector3.h"

namespace ff {

class Component;
class World;
struct LifeTracker;

// Runs a world's tweens in the frame phase after routines and timed calls. Game code makes
// tweens through the Tweens functions and steers them through Tween handles.
//
// A tween is a pure function of its clock: it remembers the clock time at which it starts and
// each frame works out its progress from the clock, counted in whole microseconds like the
// world's clocks. So a 1 s tween made at time 0 and stepped in 0.1 s frames ends exactly on the
// tenth frame. A tween made during a frame starts at that frame's time and takes its first
// update in the same frame's tween phase; one made by a tween callback gets its first update
// later in the same phase.
//
// Storage is flat: one array of tweens in the order they were made, updated in that order,
// and a side table for the few that have callbacks or a getter/setter. Built-in kinds write
// their target's field directly; a target that was destroyed (or is being) ends its tween
// quietly, checked through the object's life tracker, so nothing writes to freed memory.
class TweenSystem : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseAfterRoutines, 200, "tweens"};  // see World.h
    // What a tween writes. The Tweens functions pair each with the right target class.
    enum class Kind : unsigned char {
        Position,       // Transform, world position
        LocalPosition,  // Transform
        Scale,          // Transform, local scale
        ScaleX,
        ScaleY,
        ScaleZ,
        PunchScale,   // Transform, local scale swinging about its start
        FieldOfView,  // Camera
        OrthoSize,    // Camera
        Alpha,        // Graphic, the alpha of its colour
        Fill,         // Image, its fill amount
        Float,        // getter/setter
        Vector,       // getter/setter
    };

    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    void AfterRoutines() override;

    // Tweens not yet ended (waiting out a delay or playing).
    [[nodiscard]] std::size_t activeCount() const { return live_; }
    [[nodiscard]] bool IsTweening(const Object& target) const;
    // Every tween on `target` (or, for a game object, on any of its components, or linked to
    // it). Returns how many were ended.
    int CancelAll(const Object& target);
    int FinishAll(const Object& target);

    // ---- making tweens (the Tweens functions call these) ----
    // `to` holds the end value's components (1 or 3 used, by kind).
    Tween Make(Kind kind, Component& target, const Vector3& to, float seconds);
    Tween MakePunch(Component& target, const Vector3& punch, float seconds, int vibrato, float elasticity);
    Tween MakeFloat(std::function<float()> get, std::function<void(float)> set, float to, float seconds);
    Tween MakeVector(std::function<Vector3()> get, std::function<void(const Vector3&)> set, const Vector3& to,
                     float seconds);

private:
    friend class Tween;
    static constexpr uint32_t kNone = UINT32_MAX;
    enum Flag : uint8_t {
        kStarted = 1,
        kDead = 2,
        kRealTime = 4,
        kYoyo = 8,
        kLinked = 16,      // also ends with the linked owner (side table)
        kHasUpdated = 32,  // has a WhenUpdated callback
        kEnding = 64,      // writing its end value: a Finish from the setter has nothing to add
    };

    // Kept small (72 bytes): the pass streams through these. The target is stored beside its
    // tracker, not read through it, so the two loads of the liveness test overlap.
    struct Item {
        int64_t startUs = 0;     // on its clock: when the first play begins
        int64_t durationUs = 0;  // of one play
        Component* target = nullptr;
        LifeTracker* tracker = nullptr;  // the target's; one count held
        float from[3] = {};              // the start value, taken on the first update
        float to[3] = {};                // the end value (a punch: its size)
        float perUs = 0;                 // 1 / durationUs
        uint32_t extra = kNone;          // side-table entry
        int32_t loops = 1;               // plays in all; -1 for ever
        Kind kind = Kind::Float;
        Ease ease = kDefaultEase;
        uint8_t flags = 0;
    };
    struct Extra {
        std::function<void()> started;
        std::function<void()> updated;
        std::function<void()> completed;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<Vector3()> getVector;
        std::function<void(const Vector3&)> setVector;
        Ref<Object> link;
        float swings = 1;      // a punch's half-waves in all
        float elasticity = 1;  // and how far its away swings go
    };
    struct Slot {
        uint32_t generation = 0;
        uint32_t index = 0;  // in items_
    };

    // ---- for Tween handles ----
    static TweenSystem* Resolve(const Tween& handle);
    Item* Lookup(const Tween& handle);
    Extra& ExtraOf(Item& item);
    void SetDelay(Item& item, float seconds);
    void UseRealTime(Item& item, bool real);
    void Cancel(Item& item);
    void Finish(std::size_t index);

    Tween Add(Kind kind, Component* target, const float* to, int components, float seconds);
    // Only while Alive (or the object is known to exist).
    static Component* Target(const Item& item) { return item.target; }
    [[nodiscard]] int64_t Now(const Item& item) const;
    [[nodiscard]] bool Alive(const Item& item) const;
    [[nodiscard]] bool Matches(const Item& item, const Object& target) const;
    bool StepPlain(Item& item, const int64_t* now);
    void Update(std::size_t index);
    bool Begin(std::size_t index);
    void Complete(std::size_t index);
    void Apply(std::size_t index, float progress);
    void ApplyEnd(std::size_t index);
    void Write(std::size_t index, const float* value);
    void Capture(std::size_t index);
    void Fire(std::size_t index, std::function<void()> Extra::*which, const char* name, bool keep);
    [[nodiscard]] std::string Where(const Item& item) const;  // names it in messages
    void Failed(std::size_t index, const char* what, const char* message);
    void MarkDead(Item& item);
    void Release(Item& item, uint32_t id);
    void Compact();

    World& world_;
    uint32_t serial_ = 0;
    std::vector<Item> items_;
    std::vector<uint32_t> ids_;  // beside items_: the id of each, for handles
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeIds_;
    std::deque<Extra> extras_;  // a deque: callbacks keep their address while they run
    std::vector<uint32_t> freeExtras_;
    std::size_t live_ = 0;
    std::size_t dead_ = 0;
};

}  // namespace ff
