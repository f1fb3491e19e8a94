#include "addons/tween/Tween.h"

#include "addons/tween/TweenSystem.h"

namespace ff {

// Each option finds its tween through the live systems and the id's generation, so a stale
// handle (tween ended, id reused, world gone) quietly does nothing.

Tween& Tween::SetEase(Ease ease) {
    if (TweenSystem* s = TweenSystem::Resolve(*this))
        if (auto* item = s->Lookup(*this)) item->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenSystem* s = TweenSystem::Resolve(*this))
        if (auto* item = s->Lookup(*this)) s->SetDelay(*item, seconds);
    return *this;
}

Tween& Tween::Loop(int count, LoopMode mode) {
    if (TweenSystem* s = TweenSystem::Resolve(*this)) {
        if (auto* item = s->Lookup(*this)) {
            item->loops = count < 0 ? kForever : (count == 0 ? 1 : count);
            if (mode == LoopMode::Yoyo)
                item->flags |= TweenSystem::kYoyo;
            else
                item->flags &= static_cast<uint8_t>(~TweenSystem::kYoyo);
        }
    }
    return *this;
}

Tween& Tween::UseRealTime(bool real) {
    if (TweenSystem* s = TweenSystem::Resolve(*this))
        if (auto* item = s->Lookup(*this)) s->UseRealTime(*item, real);
    return *this;
}

Tween& Tween::LinkTo(Object& owner) {
    if (TweenSystem* s = TweenSystem::Resolve(*this)) {
        if (auto* item = s->Lookup(*this)) {
            s->ExtraOf(*item).link = &owner;
            item->flags |= TweenSystem::kLinked;
        }
    }
    return *this;
}

Tween& Tween::WhenStarted(std::function<void()> fn) {
    if (TweenSystem* s = TweenSystem::Resolve(*this))
        if (auto* item = s->Lookup(*this)) s->ExtraOf(*item).started = std::move(fn);
    return *this;
}

Tween& Tween::WhenUpdated(std::function<void()> fn) {
    if (TweenSystem* s = TweenSystem::Resolve(*this)) {
        if (auto* item = s->Lookup(*this)) {
            if (fn)
                item->flags |= TweenSystem::kHasUpdated;
            else
                item->flags &= static_cast<uint8_t>(~TweenSystem::kHasUpdated);
            s->ExtraOf(*item).updated = std::move(fn);
        }
    }
    return *this;
}

Tween& Tween::WhenCompleted(std::function<void()> fn) {
    if (TweenSystem* s = TweenSystem::Resolve(*this))
        if (auto* item = s->Lookup(*this)) s->ExtraOf(*item).completed = std::move(fn);
    return *this;
}

void Tween::Cancel() {
    if (TweenSystem* s = TweenSystem::Resolve(*this))
        if (auto* item = s->Lookup(*this)) s->Cancel(*item);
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
