#pragma once

#include <cstdint>
#include <type_traits>

namespace ff {

// The engine callbacks a behaviour may override. A class's mask is worked out at compile time
// when it is registered or added, so the frame never makes an empty virtual call.
enum Hook : uint32_t {
    kHookAwake = 1u << 0,
    kHookOnEnable = 1u << 1,
    kHookStart = 1u << 2,
    kHookUpdate = 1u << 3,
    kHookFixedUpdate = 1u << 4,
    kHookLateUpdate = 1u << 5,
    kHookOnDisable = 1u << 6,
    kHookOnDestroy = 1u << 7,
    kHookOnTriggerEnter = 1u << 8,
    kHookOnTriggerExit = 1u << 9,
    kHookOnTriggerStay = 1u << 10,
    kHookOnCollisionEnter = 1u << 11,
    kHookOnCollisionExit = 1u << 12,
    kHookOnMouseDown = 1u << 13,
    kHookOnMouseUp = 1u << 14,
    kHookOnMouseDrag = 1u << 15,
    kHookOnApplicationPause = 1u << 16,
    kHookOnApplicationQuit = 1u << 17,
    kHookOnAnimatorIK = 1u << 18,
};

class Behaviour;

namespace detail {
// True when T's member differs from Behaviour's, i.e. T (or a base between) overrides it.
template <class Member, class BaseMember>
constexpr bool Overrides(Member, BaseMember) {
    return !std::is_same_v<Member, BaseMember>;
}
}  // namespace detail

#define FF_HOOK_BIT(T, fn, bit) (::ff::detail::Overrides(&T::fn, &B::fn) ? static_cast<uint32_t>(bit) : 0u)

// Hooks are public virtuals on Behaviour; a class that overrides one gets its bit.
template <class T, class B = Behaviour>
constexpr uint32_t HooksOf() {
    if constexpr (!std::is_base_of_v<B, T>) {
        return 0;
    } else {
        return FF_HOOK_BIT(T, Awake, kHookAwake) | FF_HOOK_BIT(T, OnEnable, kHookOnEnable) |
               FF_HOOK_BIT(T, Start, kHookStart) | FF_HOOK_BIT(T, Update, kHookUpdate) |
               FF_HOOK_BIT(T, FixedUpdate, kHookFixedUpdate) | FF_HOOK_BIT(T, LateUpdate, kHookLateUpdate) |
               FF_HOOK_BIT(T, OnDisable, kHookOnDisable) | FF_HOOK_BIT(T, OnDestroy, kHookOnDestroy) |
               FF_HOOK_BIT(T, OnTriggerEnter, kHookOnTriggerEnter) |
               FF_HOOK_BIT(T, OnTriggerExit, kHookOnTriggerExit) |
               FF_HOOK_BIT(T, OnTriggerStay, kHookOnTriggerStay) |
               FF_HOOK_BIT(T, OnCollisionEnter, kHookOnCollisionEnter) |
               FF_HOOK_BIT(T, OnCollisionExit, kHookOnCollisionExit) |
               FF_HOOK_BIT(T, OnMouseDown, kHookOnMouseDown) | FF_HOOK_BIT(T, OnMouseUp, kHookOnMouseUp) |
               FF_HOOK_BIT(T, OnMouseDrag, kHookOnMouseDrag) |
               FF_HOOK_BIT(T, OnApplicationPause, kHookOnApplicationPause) |
               FF_HOOK_BIT(T, OnApplicationQuit, kHookOnApplicationQuit) |
               FF_HOOK_BIT(T, OnAnimatorIK, kHookOnAnimatorIK);
    }
}

}  // namespace ff
