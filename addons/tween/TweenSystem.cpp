/*
 * Makes tweens, advances them once a frame and frees the ended ones. The Make functions check
 * their input and let Add append a record that starts at the current scaled time. AfterRoutines
 * then walks the records: StepPlain handles the plain ones, and Update takes the rest through
 * Begin, Apply and Complete. An ended tween is only flagged, so indexes hold until Compact runs at
 * the end of the pass. Getters, setters and callbacks can add tweens and move the record array, so
 * code that runs them works by index and looks the record up again afterwards.
 */
#include "addons/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace ff {
namespace {

// Tweens made by tween callbacks join the same frame's phase, up to this many generations
// deep; a chain of zero-length tweens that keeps making more carries on next frame.
constexpr int kRounds = 8;

// Live systems, so a handle can tell its world is gone before touching it.
// Never freed, so a world that outlives static destruction can still leave it.
std::vector<TweenSystem*>& Registry() {
    static auto* systems = new std::vector<TweenSystem*>();
    return *systems;
}
// Tells two systems apart when a new one is allocated at the address of a destroyed one.
uint32_t gNextSerial = 1;

// Gives back one count. The tracker is deleted only when that was the last count and its object is
// already gone; while the object exists the tracker stays. Null is accepted because getter/setter
// tweens have none.
void Drop(LifeTracker* tracker) {
    if (tracker != nullptr && --tracker->refs == 0 && tracker->object == nullptr) delete tracker;
}

// The punch's swing at progress u: half-waves alternating towards the punch and away from it
// (the away swings scaled by the elasticity), shrinking linearly to nothing at u = 1.
float PunchShape(float u, float halfWaves, float elasticity) {
    // With 3 half-waves and elasticity 0.5, u = 0.5 gives sin(1.5 pi) = -1, scaled to -0.5, then
    // faded by half to -0.25.
    float s = std::sin(math::kPi * halfWaves * u);
    if (s < 0) s *= elasticity;
    return s * (1 - u);
}

}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world), serial_(gNextSerial++) {
    Registry().push_back(this);
}

// Leaves the registry, so handles stop resolving, and returns the tracker count of each record,
// ended ones included if they were not compacted yet. Tweens still running end here without any
// callback.
TweenSystem::~TweenSystem() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    for (Item& item : items_)
        Drop(item.tracker);
}

TweenSystem* TweenSystem::Resolve(const Tween& handle) {
    if (handle.system_ == nullptr) return nullptr;
    // Compares addresses only, so a handle to a destroyed system is never followed. The serial
    // then rejects a newer system living at the same address.
    for (TweenSystem* s : Registry())
        if (s == handle.system_) return s->serial_ == handle.serial_ ? s : nullptr;
    return nullptr;
}

TweenSystem::Item* TweenSystem::Lookup(const Tween& handle) {
    // The generation changes only when Compact releases the record. A tween that ended since the
    // last pass still matches here, so the kDead test below is needed too.
    if (handle.id_ >= slots_.size() || slots_[handle.id_].generation != handle.generation_) return nullptr;
    Item& item = items_[slots_[handle.id_].index];
    return (item.flags & kDead) != 0 ? nullptr : &item;
}

// Creates the side-table entry on first use, preferring a freed one, which Release has already
// reset. Growing a deque at its end leaves references to its elements valid, so the result
// survives later additions.
TweenSystem::Extra& TweenSystem::ExtraOf(Item& item) {
    if (item.extra == kNone) {
        if (!freeExtras_.empty()) {
            item.extra = freeExtras_.back();
            freeExtras_.pop_back();
        } else {
            item.extra = static_cast<uint32_t>(extras_.size());
            extras_.emplace_back();
        }
    }
    return extras_[item.extra];
}

// ------------------------------------------------------------------------------- making

Tween TweenSystem::Add(Kind kind, Component* target, const float* to, int components, float seconds) {
    // Written as a negated test so that NaN is caught along with negative durations.
    if (!(seconds >= 0)) {
        world_.log().Warning("tween duration " + std::to_string(seconds) +
                             " taken as 0: it must be 0 or more");
        seconds = 0;
    }
    uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // The new record goes to the end of items_, so its index is the size before the append. ids_
    // grows in step with items_.
    slots_[id].index = static_cast<uint32_t>(items_.size());

    ids_.push_back(id);
    Item& item = items_.emplace_back();
    item.kind = kind;
    item.startUs = world_.time().scaledNowUs();
    item.durationUs = TimeState::ToMicros(seconds);
    // Stays 0 for a zero duration to avoid the division. Update completes such a tween before
    // using it. A duration of 1,000,000 us gives 0.000001, so 250,000 us in is progress 0.25.
    item.perUs = item.durationUs > 0 ? static_cast<float>(1.0 / static_cast<double>(item.durationUs)) : 0;
    for (int i = 0; i < components; ++i)
        item.to[i] = to[i];
    if (target != nullptr) {
        item.target = target;
        item.tracker = static_cast<Object*>(target)->tracker();
        // The count keeps the tracker allocated after the target dies, so its object pointer can
        // still be read to find that out.
        ++item.tracker->refs;
    }
    ++live_;
    return {this, serial_, id, slots_[id].generation};
}

Tween TweenSystem::Make(Kind kind, Component& target, const Vector3& to, float seconds) {
    if (!IsFinite(to)) {
        world_.log().Error("tween on " + target.DebugName() + " refused: its end value is not a number");
        // An empty handle has no system, so options chained on a refused tween do nothing.
        return {};
    }
    const float v[3] = {to.x, to.y, to.z};
    return Add(kind, &target, v, 3, seconds);
}

Tween TweenSystem::MakePunch(Component& target, const Vector3& punch, float seconds, int vibrato,
                             float elasticity) {
    if (!IsFinite(punch) || !std::isfinite(elasticity)) {
        world_.log().Error("punch on " + target.DebugName() +
                           " refused: its size or elasticity is not a number");
        return {};
    }
    // Passes no end value: a punch ends where it began, and its to field holds the size of the
    // swing, filled in below.
    Tween h = Add(Kind::PunchScale, &target, nullptr, 0, seconds);
    Item& item = items_.back();
    item.to[0] = punch.x;
    item.to[1] = punch.y;
    item.to[2] = punch.z;
    Extra& extra = ExtraOf(item);
    extra.elasticity = math::Clamp01(elasticity);
    // `vibrato` swings out per second, at least one in all.
    double swings =
        std::max(1.0, std::round(std::max(0, vibrato) * static_cast<double>(item.durationUs) * 1e-6));
    // A vibrato of 10 over 0.5 s gives 5 half-waves, and 0 still gives 1. The cap bounds the count
    // before it is narrowed to float.
    extra.swings = static_cast<float>(std::min(swings, 1e6));
    item.ease = Ease::Linear;  // the swing is the shape; an ease only bends its timing
    return h;
}

Tween TweenSystem::MakeFloat(std::function<float()> get, std::function<void(float)> set, float to,
                             float seconds) {
    if (!get || !set || !std::isfinite(to)) {
        world_.log().Error("float tween refused: it needs a getter, a setter and a finite end value");
        return {};
    }
    // There is no target and so no tracker. Unless LinkTo ties it to an owner, this tween's life
    // depends on its own clock, its handle and its functions alone. The getter is not called here
    // but in Capture, when the tween starts.
    Tween h = Add(Kind::Float, nullptr, &to, 1, seconds);
    Extra& extra = ExtraOf(items_.back());
    extra.getFloat = std::move(get);
    extra.setFloat = std::move(set);
    return h;
}

Tween TweenSystem::MakeVector(std::function<Vector3()> get, std::function<void(const Vector3&)> set,
                              const Vector3& to, float seconds) {
    if (!get || !set || !IsFinite(to)) {
        world_.log().Error("vector tween refused: it needs a getter, a setter and a finite end value");
        return {};
    }
    const float v[3] = {to.x, to.y, to.z};
    Tween h = Add(Kind::Vector, nullptr, v, 3, seconds);
    // Filled before the tween can be updated, because Capture and Write index the side table for
    // this kind without checking for kNone.
    Extra& extra = ExtraOf(items_.back());
    extra.getVector = std::move(get);
    extra.setVector = std::move(set);
    return h;
}

// ------------------------------------------------------------------------------ options

int64_t TweenSystem::Now(const Item& item) const {
    return (item.flags & kRealTime) != 0 ? world_.time().realNowUs() : world_.time().scaledNowUs();
}

void TweenSystem::SetDelay(Item& item, float seconds) {
    // Once started, progress is measured from startUs, so moving it would make the value jump.
    if ((item.flags & kStarted) != 0) return;
    if (!(seconds >= 0)) {
        world_.log().Warning("tween delay " + std::to_string(seconds) + " taken as 0: it must be 0 or more");
        seconds = 0;
    }
    // Counts from now and replaces any earlier delay: at clock time 4,000,000 us, a delay of 0.5 s
    // sets the start to 4,500,000, however often it was called before.
    item.startUs = Now(item) + TimeState::ToMicros(seconds);
}

void TweenSystem::UseRealTime(Item& item, bool real) {
    if (((item.flags & kRealTime) != 0) == real) return;
    // Now picks its clock by kRealTime, so this must be read before the flag flips and the new
    // start after it. Started at scaled 2,000,000 and now at 5,000,000, 3,000,000 us have elapsed;
    // if real time reads 9,000,000, the start becomes 6,000,000. During a delay the elapsed time
    // is negative and the remaining wait is kept the same way.
    int64_t elapsed = Now(item) - item.startUs;  // kept: the tween goes on where it was
    if (real)
        item.flags |= kRealTime;
    else
        item.flags &= static_cast<uint8_t>(~kRealTime);
    item.startUs = Now(item) - elapsed;
}

// -------------------------------------------------------------------------------- ending

bool TweenSystem::Alive(const Item& item) const {
    // The tracker is asked first, because Target may be dereferenced only while the object exists.
    if (item.tracker != nullptr && (item.tracker->object == nullptr || Target(item)->destroying()))
        return false;
    if ((item.flags & kLinked) != 0) {
        Object* owner = extras_[item.extra].link.get();
        if (owner == nullptr) return false;
        // A linked owner may be any Object, but the destroying state is read only from components,
        // hence the cast.
        if (auto* c = dynamic_cast<Component*>(owner); c != nullptr && c->destroying()) return false;
    }
    return true;
}

std::string TweenSystem::Where(const Item& item) const {
    // The names below come from the target or owner, so both must still exist. Alive does not look
    // at kDead, so a callback run after the tween was marked ended can still be named.
    if (!Alive(item)) return "a tween";
    if (item.tracker != nullptr) return "a tween of " + Target(item)->DebugName();
    if ((item.flags & kLinked) != 0) return "a tween of " + extras_[item.extra].link->DebugName();
    return "a tween";
}

// Ends the tween when its getter or setter throws, without WhenCompleted. Exceptions from the
// callbacks are treated differently: Fire logs them and the tween goes on.
void TweenSystem::Failed(std::size_t index, const char* what, const char* message) {
    world_.log().Error(std::string(what) + " of " + Where(items_[index]) +
                       " failed, tween ended: " + message);
    MarkDead(items_[index]);
}

// Adjusts both counters once per tween, however many times it is ended. The record keeps its place
// in the array, so this may be called in the middle of a pass.
void TweenSystem::MarkDead(Item& item) {
    if ((item.flags & kDead) != 0) return;
    item.flags |= kDead;
    --live_;
    ++dead_;
}

void TweenSystem::Cancel(Item& item) {
    MarkDead(item);
}

void TweenSystem::Finish(std::size_t index) {
    // Complete sets kEnding before it writes the end value. Without this test, a setter that calls
    // Finish on its own tween would enter Complete again.
    if ((items_[index].flags & kEnding) != 0) return;
    if (!Alive(items_[index])) {
        MarkDead(items_[index]);
        return;
    }
    // A tween still in its delay is begun first, because ApplyEnd may need the captured start
    // value: punches and even yoyo counts end on it.
    if ((items_[index].flags & kStarted) == 0 && !Begin(index)) return;
    if ((items_[index].flags & kDead) != 0) return;
    Complete(index);
}

bool TweenSystem::Matches(const Item& item, const Object& target) const {
    if ((item.flags & kDead) != 0) return false;
    // The pointer in the record is followed only after the tracker shows that the object still
    // exists.
    if (item.tracker != nullptr && item.tracker->object != nullptr) {
        const Component* c = Target(item);
        if (c == &target || &c->gameObject() == &target) return true;
    }
    if ((item.flags & kLinked) != 0) {
        Object* owner = extras_[item.extra].link.get();
        if (owner == &target) return true;
        // A null owner is harmless: casting null gives null, and the tween does not match.
        if (auto* c = dynamic_cast<Component*>(owner); c != nullptr && &c->gameObject() == &target)
            return true;
    }
    return false;
}

bool TweenSystem::IsTweening(const Object& target) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return Matches(i, target); });
}

int TweenSystem::CancelAll(const Object& target) {
    int n = 0;
    // Holding references is fine in this loop because MarkDead runs no user code, so the array
    // cannot move.
    for (Item& item : items_) {
        if (!Matches(item, target)) continue;
        MarkDead(item);
        ++n;
    }
    return n;
}

int TweenSystem::FinishAll(const Object& target) {
    // By index and up to today's end: completion callbacks may add tweens (even on the same
    // target), which are left to run.
    int n = 0;
    const std::size_t end = items_.size();
    for (std::size_t i = 0; i < end; ++i) {
        // Tested again at each index, since a callback from an earlier Finish may have ended this
        // tween already.
        if (!Matches(items_[i], target)) continue;
        Finish(i);
        ++n;
    }
    return n;
}

// ------------------------------------------------------------------------------- the pass

// The common case, kept inline in the pass: a started single-play tween of a built-in kind
// with no per-update callback, part way through. Everything else (and every ending) goes
// through Update. Returns false when it did nothing.
inline bool TweenSystem::StepPlain(Item& item, const int64_t* now) {
    // One comparison checks that kStarted is set and the other three flags are clear. Yoyo need
    // not be excluded, because a single play never turns back.
    if ((item.flags & (kStarted | kDead | kLinked | kHasUpdated)) != kStarted || item.loops != 1)
        return false;
    if (item.tracker == nullptr || item.tracker->object == nullptr) return false;
    Component* target = Target(item);
    if (target->destroying()) return false;
    // The array holds scaled time at 0 and real time at 1, read once for the whole pass.
    const int64_t elapsed = now[(item.flags & kRealTime) != 0 ? 1 : 0] - item.startUs;
    if (elapsed >= item.durationUs || elapsed < 0) return false;
    const float e = easing::Evaluate(item.ease, static_cast<float>(elapsed) * item.perUs);
    const Vector3 from{item.from[0], item.from[1], item.from[2]};
    const Vector3 to{item.to[0], item.to[1], item.to[2]};
    switch (item.kind) {
        case Kind::LocalPosition:
            static_cast<Transform*>(target)->SetLocalPosition(from + (to - from) * e);
            return true;
        case Kind::Scale:
            static_cast<Transform*>(target)->SetLocalScale(from + (to - from) * e);
            return true;
        case Kind::FieldOfView:
            static_cast<Camera*>(target)->fieldOfView = from.x + (to.x - from.x) * e;
            return true;
        case Kind::OrthoSize:
            static_cast<Camera*>(target)->orthographicSize = from.x + (to.x - from.x) * e;
            return true;
        case Kind::Alpha:
            static_cast<Graphic*>(target)->color.a = from.x + (to.x - from.x) * e;
            return true;
        case Kind::Fill:
            static_cast<Image*>(target)->fillAmount = from.x + (to.x - from.x) * e;
            return true;
        // World position, one-axis scales and punches end up here. Nothing has been written yet,
        // so Update can do the whole step.
        default:
            return false;
    }
}

void TweenSystem::AfterRoutines() {
    if (items_.empty()) return;
    const int64_t now[2] = {world_.time().scaledNowUs(), world_.time().realNowUs()};
    std::size_t begin = 0;
    // Each round covers only the records added since the last one. With 3 tweens whose callbacks
    // add 2, the first round takes indexes 0 to 2 and the second takes 3 and 4.
    for (int round = 0; round < kRounds && begin < items_.size(); ++round) {
        const std::size_t end = items_.size();
        for (std::size_t i = begin; i < end; ++i)
            if (!StepPlain(items_[i], now)) Update(i);
        begin = end;
    }
    // Runs after the last round, since compacting earlier would shift the indexes the loops and
    // callbacks are using.
    if (dead_ > 0) Compact();
}

void TweenSystem::Update(std::size_t index) {
    {
        Item& item = items_[index];
        if ((item.flags & kDead) != 0) return;
        // Comes before the delay test, so a waiting tween whose target is gone ends now and not
        // when its delay runs out.
        if (!Alive(item)) {
            MarkDead(item);  // quietly: the target (or the owner of the callbacks) is gone
            return;
        }
        if (Now(item) < item.startUs) return;  // still waiting out its delay
        if ((item.flags & kStarted) == 0) {
            if (!Begin(index)) return;
            // Its callback may have added tweens (moving the array), or ended this one or its target.
            if (!Alive(items_[index])) {
                MarkDead(items_[index]);
                return;
            }
        }
    }
    Item& item = items_[index];
    const int64_t elapsed = Now(item) - item.startUs;
    float progress;
    bool backward = false;
    // A zero duration takes this branch whatever its loop count, so it completes at once, even
    // when set to loop for ever, and the division below never sees 0.
    if (item.loops == 1 || item.durationUs <= 0) {
        if (elapsed >= item.durationUs) {
            Complete(index);
            return;
        }
        progress = static_cast<float>(elapsed) * item.perUs;
    } else {
        // With plays of 1,000,000 us, an elapsed 1,250,000 is play 1 at progress 0.25, which yoyo
        // runs backwards as 0.75. At 2,250,000 it is play 2, forwards again at 0.25. A count of 3
        // completes at 3,000,000.
        const int64_t play = elapsed / item.durationUs;
        if (item.loops > 0 && play >= item.loops) {
            Complete(index);
            return;
        }
        // The whole plays are subtracted as integers before the conversion to float, so a
        // long-running loop does not lose precision.
        progress = static_cast<float>(elapsed - play * item.durationUs) * item.perUs;
        backward = (item.flags & kYoyo) != 0 && (play & 1) != 0;
    }
    // The progress is flipped before easing, so a backward play retraces the same curve.
    Apply(index, easing::Evaluate(item.ease, backward ? 1 - progress : progress));
    // The flags are read afresh, because the setter may have ended the tween or moved the array.
    if ((items_[index].flags & (kHasUpdated | kDead)) == kHasUpdated)
        Fire(index, &Extra::updated, "WhenUpdated", true);
}

bool TweenSystem::Begin(std::size_t index) {
    // Set before any user code runs. A Finish from the getter or WhenStarted then does not begin
    // the tween a second time, and SetDelay from there is ignored.
    items_[index].flags |= kStarted;
    Capture(index);
    const Item& item = items_[index];  // a getter may have added tweens
    if ((item.flags & kDead) != 0) return false;
    if (item.extra != kNone && extras_[item.extra].started)
        Fire(index, &Extra::started, "WhenStarted", false);
    return (items_[index].flags & kDead) == 0;
}

void TweenSystem::Complete(std::size_t index) {
    items_[index].flags |= kEnding;
    ApplyEnd(index);
    Item& item = items_[index];
    if ((item.flags & kDead) != 0) return;  // its setter ended it
    // Marked ended before the callbacks run, so inside them the handle already reads as over and
    // Cancel or Finish on it does nothing. The side-table entry stays until Compact, so they can
    // still be fetched.
    MarkDead(item);
    if (item.extra == kNone) return;
    if ((item.flags & kHasUpdated) != 0) Fire(index, &Extra::updated, "WhenUpdated", false);
    // Goes through the index again, since WhenUpdated may have added tweens and left item
    // dangling.
    if (extras_[items_[index].extra].completed) Fire(index, &Extra::completed, "WhenCompleted", false);
}

void TweenSystem::Fire(std::size_t index, std::function<void()> Extra::*which, const char* name, bool keep) {
    // Moved out while it runs, so the callback may set a new one, end its tween or make
    // others without pulling the function out from under itself.
    const uint32_t e = items_[index].extra;
    std::function<void()> fn = std::move(extras_[e].*which);
    // A moved-from std::function is unspecified, so it is emptied explicitly for the tests made
    // here and in the callers.
    extras_[e].*which = nullptr;
    // Empty while that same callback runs further up: it ended its own tween.
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& ex) {
        world_.log().Error(std::string(name) + " of " + Where(items_[index]) + ": " + ex.what());
    } catch (...) {
        world_.log().Error(std::string(name) + " of " + Where(items_[index]) + ": unknown exception");
    }
    // Put back only if the callback did not install a replacement. The entry index was copied up
    // front, so a moved record array does not matter.
    if (keep && !(extras_[e].*which)) extras_[e].*which = std::move(fn);
}

// ----------------------------------------------------------------------------- the values

void TweenSystem::Capture(std::size_t index) {
    Item& item = items_[index];
    switch (item.kind) {
        case Kind::Position:
        case Kind::LocalPosition:
        case Kind::Scale:
        case Kind::ScaleX:
        case Kind::ScaleY:
        case Kind::ScaleZ:
        case Kind::PunchScale: {
            auto* t = static_cast<Transform*>(Target(item));
            Vector3 v = item.kind == Kind::Position        ? t->position()
                        : item.kind == Kind::LocalPosition ? t->localPosition()
                                                           : t->localScale();
            // Write takes one-axis values from v[0], so the start value has to sit in from[0] as
            // well.
            if (item.kind == Kind::ScaleY) v.x = v.y;
            if (item.kind == Kind::ScaleZ) v.x = v.z;  // one-axis kinds keep their value in [0]
            item.from[0] = v.x;
            item.from[1] = v.y;
            item.from[2] = v.z;
            return;
        }
        case Kind::FieldOfView:
            item.from[0] = static_cast<Camera*>(Target(item))->fieldOfView;
            return;
        case Kind::OrthoSize:
            item.from[0] = static_cast<Camera*>(Target(item))->orthographicSize;
            return;
        case Kind::Alpha:
            item.from[0] = static_cast<Graphic*>(Target(item))->color.a;
            return;
        case Kind::Fill:
            item.from[0] = static_cast<Image*>(Target(item))->fillAmount;
            return;
        case Kind::Float:
        case Kind::Vector: {
            // Read into locals: a getter may add tweens, which moves the array.
            const Extra& extra = extras_[item.extra];
            const Kind kind = item.kind;
            Vector3 v;
            try {
                if (kind == Kind::Float)
                    v.x = extra.getFloat();
                else
                    v = extra.getVector();
            } catch (const std::exception& ex) {
                // Marks the tween ended. Begin sees that once Capture returns and stops before
                // WhenStarted.
                Failed(index, "the getter", ex.what());
                return;
            } catch (...) {
                Failed(index, "the getter", "unknown exception");
                return;
            }
            // The record is fetched again because item may dangle after the getter.
            Item& again = items_[index];
            again.from[0] = v.x;
            again.from[1] = v.y;
            again.from[2] = v.z;
            return;
        }
    }
}

void TweenSystem::Apply(std::size_t index, float progress) {
    Item& item = items_[index];
    float v[3];
    if (item.kind == Kind::PunchScale) {
        const Extra& extra = extras_[item.extra];
        // For a start scale of 1, a size of 0.5 and a shape of -0.25, the scale written is 0.875.
        const float s = PunchShape(progress, extra.swings, extra.elasticity);
        for (int i = 0; i < 3; ++i)
            v[i] = item.from[i] + item.to[i] * s;
    } else {
        // Progress is not clamped, so an ease that overshoots carries past the end: from 2 to 4 at
        // 1.1 gives 4.2. Kinds with a single value use only v[0].
        for (int i = 0; i < 3; ++i)
            v[i] = item.from[i] + (item.to[i] - item.from[i]) * progress;
    }
    Write(index, v);
}

void TweenSystem::ApplyEnd(std::size_t index) {
    // The end values themselves, not a blend at 1, so the last frame lands on them exactly.
    Item& item = items_[index];
    // Two yoyo plays go out and back, ending on the start value; three end on the end value. An
    // endless loop fails the loops > 0 test, so Finish leaves it on the end value.
    const bool yoyoHome = (item.flags & kYoyo) != 0 && item.loops > 0 && item.loops % 2 == 0;
    const bool atStart = item.kind == Kind::PunchScale || yoyoHome;
    float v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = atStart ? item.from[i] : item.to[i];
    Write(index, v);
}

void TweenSystem::Write(std::size_t index, const float* v) {
    Item& item = items_[index];
    switch (item.kind) {
        case Kind::Position:
            static_cast<Transform*>(Target(item))->SetPosition({v[0], v[1], v[2]});
            return;
        case Kind::LocalPosition:
            static_cast<Transform*>(Target(item))->SetLocalPosition({v[0], v[1], v[2]});
            return;
        case Kind::Scale:
        case Kind::PunchScale:
            static_cast<Transform*>(Target(item))->SetLocalScale({v[0], v[1], v[2]});
            return;
        case Kind::ScaleX:
        case Kind::ScaleY:
        case Kind::ScaleZ: {
            auto* t = static_cast<Transform*>(Target(item));
            // The current scale is read on each write, so changes made to the other two axes
            // meanwhile are kept.
            Vector3 s = t->localScale();
            // Relies on ScaleX, ScaleY and ScaleZ being consecutive in Kind: ScaleY minus ScaleX
            // is 1, the y component.
            s[static_cast<int>(item.kind) - static_cast<int>(Kind::ScaleX)] = v[0];
            t->SetLocalScale(s);
            return;
        }
        case Kind::FieldOfView:
            static_cast<Camera*>(Target(item))->fieldOfView = v[0];
            return;
        case Kind::OrthoSize:
            static_cast<Camera*>(Target(item))->orthographicSize = v[0];
            return;
        case Kind::Alpha:
            static_cast<Graphic*>(Target(item))->color.a = v[0];
            return;
        case Kind::Fill:
            static_cast<Image*>(Target(item))->fillAmount = v[0];
            return;
        case Kind::Float:
        case Kind::Vector: {
            // Called in place: the side table is a deque and entries are only freed between
            // passes, so the setter may add tweens or end this one.
            Extra& extra = extras_[item.extra];
            try {
                if (item.kind == Kind::Float)
                    extra.setFloat(v[0]);
                else
                    extra.setVector({v[0], v[1], v[2]});
            } catch (const std::exception& ex) {
                Failed(index, "the setter", ex.what());
            } catch (...) {
                Failed(index, "the setter", "unknown exception");
            }
            return;
        }
    }
}

// ------------------------------------------------------------------------------ upkeep

void TweenSystem::Release(Item& item, uint32_t id) {
    Drop(item.tracker);
    item.tracker = nullptr;
    if (item.extra != kNone) {
        // Assigning a fresh entry destroys the functions with whatever they captured, clears the
        // link, and leaves defaults for the next user of the entry.
        extras_[item.extra] = Extra{};
        freeExtras_.push_back(item.extra);
    }
    ++slots_[id].generation;  // handles on it go stale
    freeIds_.push_back(id);
}

void TweenSystem::Compact() {
    // Stable, so tweens keep updating in the order they were made.
    std::size_t out = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if ((items_[i].flags & kDead) != 0) {
            Release(items_[i], ids_[i]);
            continue;
        }
        if (out != i) {
            // A plain copy carries the tracker count along. The old record is later overwritten or
            // cut off by the resize without a Drop, so the count stays right.
            items_[out] = items_[i];
            ids_[out] = ids_[i];
        }
        // With a live, an ended and a live record, the third moves to index 1 and its slot
        // follows, so its handles keep working.
        slots_[ids_[out]].index = static_cast<uint32_t>(out);
        ++out;
    }
    items_.resize(out);
    ids_.resize(out);
    dead_ = 0;
}

}  // namespace ff
