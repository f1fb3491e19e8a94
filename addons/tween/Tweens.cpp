/*
 * Turns each request from game code into a call on the TweenSystem of the right world and hands
 * back the Tween it makes. A component is looked up through its own world, while an owner of a
 * less specific type may yield no system at all. The built-in scalar kinds travel as a vector with
 * one number in all three places, so they share Make with the vector kinds. No state is held here.
 */
#include "addons/tween/Tweens.h"

#include <utility>

#include "addons/tween/TweenSystem.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace ff {
namespace {

// Overload resolution picks this one for transforms, graphics, images and cameras, since Component
// is a closer match than Object; it returns a reference, so those callers have no null case.
TweenSystem& SystemOf(Component& target) {
    return target.world().GetSystem<TweenSystem>();
}

// A game object or a component knows its world; anything else (an asset) uses the current one.
TweenSystem* SystemOf(Object& target) {
    if (auto* c = dynamic_cast<Component*>(&target)) return &SystemOf(*c);
    if (auto* go = dynamic_cast<GameObject*>(&target)) return &go->world().GetSystem<TweenSystem>();
    World* w = World::CurrentOrNull();
    return w != nullptr ? &w->GetSystem<TweenSystem>() : nullptr;
}

// The kind, not the vector, says which axis is meant: ScaleY to 2 is sent as {2, 2, 2}.
Tween One(TweenSystem::Kind kind, Transform& target, float to, float seconds) {
    return SystemOf(target).Make(kind, target, {to, to, to}, seconds);
}

}  // namespace

Tween Tweens::Move(Transform& target, const Vector3& to, float seconds) {
    return SystemOf(target).Make(TweenSystem::Kind::Position, target, to, seconds);
}
Tween Tweens::MoveLocal(Transform& target, const Vector3& to, float seconds) {
    return SystemOf(target).Make(TweenSystem::Kind::LocalPosition, target, to, seconds);
}
Tween Tweens::Scale(Transform& target, const Vector3& to, float seconds) {
    return SystemOf(target).Make(TweenSystem::Kind::Scale, target, to, seconds);
}
Tween Tweens::Scale(Transform& target, float to, float seconds) {
    return SystemOf(target).Make(TweenSystem::Kind::Scale, target, {to, to, to}, seconds);
}
Tween Tweens::ScaleX(Transform& target, float to, float seconds) {
    return One(TweenSystem::Kind::ScaleX, target, to, seconds);
}
Tween Tweens::ScaleY(Transform& target, float to, float seconds) {
    return One(TweenSystem::Kind::ScaleY, target, to, seconds);
}
Tween Tweens::ScaleZ(Transform& target, float to, float seconds) {
    return One(TweenSystem::Kind::ScaleZ, target, to, seconds);
}
// `punch` is an offset from the starting scale rather than an end value, so it goes through
// MakePunch and not Make.
Tween Tweens::PunchScale(Transform& target, const Vector3& punch, float seconds, int vibrato,
                         float elasticity) {
    return SystemOf(target).MakePunch(target, punch, seconds, vibrato, elasticity);
}

Tween Tweens::Fade(Graphic& target, float alpha, float seconds) {
    return SystemOf(target).Make(TweenSystem::Kind::Alpha, target, {alpha, alpha, alpha}, seconds);
}
Tween Tweens::Fill(Image& target, float amount, float seconds) {
    return SystemOf(target).Make(TweenSystem::Kind::Fill, target, {amount, amount, amount}, seconds);
}

Tween Tweens::FieldOfView(Camera& target, float to, float seconds) {
    return SystemOf(target).Make(TweenSystem::Kind::FieldOfView, target, {to, to, to}, seconds);
}
Tween Tweens::OrthographicSize(Camera& target, float to, float seconds) {
    return SystemOf(target).Make(TweenSystem::Kind::OrthoSize, target, {to, to, to}, seconds);
}

Tween Tweens::Float(Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                    float seconds) {
    TweenSystem* s = SystemOf(owner);
    // Without a world nothing can run the tween, so the caller gets a default Tween and neither
    // function is called.
    if (s == nullptr) return {};
    // The two functions do not tell the system what they touch; the link is what ties the tween to
    // its owner.
    return s->MakeFloat(std::move(get), std::move(set), to, seconds).LinkTo(owner);
}
Tween Tweens::Vector(Object& owner, std::function<Vector3()> get, std::function<void(const Vector3&)> set,
                     const Vector3& to, float seconds) {
    TweenSystem* s = SystemOf(owner);
    if (s == nullptr) return {};
    return s->MakeVector(std::move(get), std::move(set), to, seconds).LinkTo(owner);
}

// For an asset this searches the world that is current now, which need not be the one its tweens
// were started in.
int Tweens::CancelAll(Object& target) {
    TweenSystem* s = SystemOf(target);
    return s != nullptr ? s->CancelAll(target) : 0;
}
int Tweens::FinishAll(Object& target) {
    TweenSystem* s = SystemOf(target);
    return s != nullptr ? s->FinishAll(target) : 0;
}
bool Tweens::IsTweening(Object& target) {
    TweenSystem* s = SystemOf(target);
    return s != nullptr && s->IsTweening(target);
}

}  // namespace ff
