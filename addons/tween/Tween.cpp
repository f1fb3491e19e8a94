/*
 * Turns calls on a handle into edits or reads of the live record behind it. Edit resolves the
 * system first, then the record, and hands both to a lambda that changes fields or calls the
 * system. Finish passes an index instead of a record, since it can run callbacks that add tweens
 * and so move the records.
 */
#include "addons/tween/Tween.h"

#include "addons/tween/TweenSystem.h"

namespace ff {

// Each option finds its tween through the live systems and the id's generation, so a stale
// handle (tween ended, id reused, world gone) quietly does nothing.

template <class F>
Tween& Tween::Edit(F&& f) {
    if (TweenSystem* s = TweenSystem::Resolve(*this))
        if (auto* item = s->Lookup(*this)) f(*s, *item);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    return Edit([&](TweenSystem&, auto& item) { item.ease = ease; });
}

Tween& Tween::SetDelay(float seconds) {
    return Edit([&](TweenSystem& s, auto& item) { s.SetDelay(item, seconds); });
}

Tween& Tween::Loop(int count, LoopMode mode) {
    return Edit([&](TweenSystem&, auto& item) {
        // Leaves loops at kForever or at least 1, never 0: Loop(-5) stores -1 and Loop(0) stores
        // 1.
        item.loops = count < 0 ? kForever : (count == 0 ? 1 : count);
        if (mode == LoopMode::Yoyo)
            item.flags |= TweenSystem::kYoyo;
        else
            item.flags &= static_cast<uint8_t>(~TweenSystem::kYoyo);
    });
}

Tween& Tween::UseRealTime(bool real) {
    return Edit([&](TweenSystem& s, auto& item) { s.UseRealTime(item, real); });
}

Tween& Tween::LinkTo(Object& owner) {
    return Edit([&](TweenSystem& s, auto& item) {
        // Creates the side-table entry before the flag goes up, because Alive and Matches index
        // the table whenever kLinked is set.
        s.ExtraOf(item).link = &owner;
        item.flags |= TweenSystem::kLinked;
    });
}

Tween& Tween::WhenStarted(std::function<void()> fn) {
    return Edit([&](TweenSystem& s, auto& item) { s.ExtraOf(item).started = std::move(fn); });
}

Tween& Tween::WhenUpdated(std::function<void()> fn) {
    return Edit([&](TweenSystem& s, auto& item) {
        // Tested before the move below, which leaves fn unspecified. The flag also keeps the tween
        // out of StepPlain, which fires no callbacks.
        if (fn)
            item.flags |= TweenSystem::kHasUpdated;
        else
            item.flags &= static_cast<uint8_t>(~TweenSystem::kHasUpdated);
        s.ExtraOf(item).updated = std::move(fn);
    });
}

Tween& Tween::WhenCompleted(std::function<void()> fn) {
    return Edit([&](TweenSystem& s, auto& item) { s.ExtraOf(item).completed = std::move(fn); });
}

void Tween::Cancel() {
    Edit([](TweenSystem& s, auto& item) { s.Cancel(item); });
}

void Tween::Finish() {
    if (TweenSystem* s = TweenSystem::Resolve(*this))
        if (s->Lookup(*this) != nullptr) s->Finish(s->slots_[id_].index);
}

bool Tween::isActive() const {
    TweenSystem* s = TweenSystem::Resolve(*this);
    return s != nullptr && s->Lookup(*this) != nullptr;
}

bool Tween::isPlaying() const {
    TweenSystem* s = TweenSystem::Resolve(*this);
    if (s == nullptr) return false;
    auto* item = s->Lookup(*this);
    return item != nullptr && (item->flags & TweenSystem::kStarted) != 0;
}

}  // namespace ff
