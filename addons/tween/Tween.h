#pragma once

#include <cstdint>
#include <functional>

#include "addons/tween/Ease.h"

namespace ff {

class Object;
class TweenSystem;

// What a tween does at the end of each play when it plays more than once.
enum class LoopMode : unsigned char {
    Restart,  // jump back to the start value and play forward again
    Yoyo,     // play backwards to the start value, then forwards, and so on
};

// A weak handle on a running tween, returned by the Tweens functions. Options chain on it:
//
//   Tweens::Move(transform, to, 1.0f).SetEase(Ease::OutBack).WhenCompleted([this] { Arrive(); });
//
// Once the tween has ended (completed, cancelled, or its target destroyed) every call on the
// handle does nothing and the read-outs say it is over; so does a handle whose world is gone.
// Options are meant to be set right after the tween is made, before its first frame.
class Tween {
public:
    static constexpr int kForever = -1;

    Tween() = default;

    Tween& SetEase(Ease ease);
    // Waits this many seconds (on the tween's clock) from now before it starts. Ignored once
    // the tween has started.
    Tween& SetDelay(float seconds);
    // Plays `count` times in all (kForever, or any negative count, for ever; 0 counts as 1).
    // WhenCompleted comes after the last play only.
    Tween& Loop(int count, LoopMode mode = LoopMode::Restart);
    // Runs on unscaled real time, so it plays on while the game is paused (time scale 0).
    Tween& UseRealTime(bool real = true);
    // The tween also ends quietly once `owner` is destroyed: link the behaviour whose members
    // the callbacks use, so they never run on a dead object.
    Tween& LinkTo(Object& owner);

    // On the tween's first update (after its delay), once, before the first value is applied.
    Tween& WhenStarted(std::function<void()> fn);
    // After each update's value is applied, the last one included.
    Tween& WhenUpdated(std::function<void()> fn);
    // Once, after the end value has been applied (after the last loop).
    Tween& WhenCompleted(std::function<void()> fn);

    // Stops where it is; no callback.
    void Cancel();
    // Jumps to the end value and ends with WhenCompleted (after WhenStarted, if it had not
    // started yet). A tween that loops for ever ends on its forward end value.
    void Finish();

    // Waiting out its delay or playing.
    [[nodiscard]] bool isActive() const;
    // Has started (its delay is over) and has not ended.
    [[nodiscard]] bool isPlaying() const;
    explicit operator bool() const { return isActive(); }

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, uint32_t serial, uint32_t id, uint32_t generation)
        : system_(system), serial_(serial), id_(id), generation_(generation) {}
    // Runs f(system, record) when the tween is still alive; a stale handle does nothing.
    template <class F>
    Tween& Edit(F&& f);

    TweenSystem* system_ = nullptr;
    uint32_t serial_ = 0;
    uint32_t id_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace ff
