#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace ff {

namespace {
// Walks by index over the entries present at the start: callbacks may enable more (they
// join next frame) or destroy some (their Refs go empty).
template <class T, class F>
void WalkList(std::vector<Ref<T>>& list, F&& step) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        T* c = list[i].get();
        if (c != nullptr && !c->destroying() && c->isActiveAndEnabled()) step(*c);
    }
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}
}  // namespace

void AnimationSystem::Add(Animation& animation) {
    animations_.emplace_back(&animation);
}
void AnimationSystem::Add(Animator& animator) {
    animators_.emplace_back(&animator);
}

void AnimationSystem::AfterLateUpdate() {
    const double dt = static_cast<double>(world_.time().deltaTime());
    WalkList(animations_, [&](Animation& a) { world_.Guard(&a, "Animation", [&] { a.Evaluate(dt); }); });
    WalkList(animators_, [&](Animator& a) { world_.Guard(&a, "Animator", [&] { a.Evaluate(dt); }); });
}

}  // namespace ff
