#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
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

// The three per-frame callbacks kept in lists, by list slot.
enum class FrameHook : int { FixedUpdate = 0, Update = 1, LateUpdate = 2 };
inline constexpr int kFrameHooks = 3;

class World;

// Calls one frame callback for a run of behaviours of one class, as direct calls to that
// class's code rather than one virtual call each: the frame's walk calls it once per class.
// Entries may be null (removed during the walk) and are read one at a time.
using HookBatch = void (*)(Behaviour* const* items, std::size_t count, World& world);

namespace detail {
// Logs a callback's exception the way the world's guard does (World.cpp).
void ReportHookFault(World& world, const Behaviour& where, const char* callback, const char* what);

template <class T, FrameHook H>
void RunHookBatch(Behaviour* const* items, std::size_t count, World& world) {
    constexpr const char* kName = H == FrameHook::FixedUpdate ? "FixedUpdate"
                                  : H == FrameHook::Update    ? "Update"
                                                              : "LateUpdate";
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = items[i];
        if (b == nullptr) continue;
        T* t = static_cast<T*>(b);
        try {
            if constexpr (H == FrameHook::FixedUpdate) {
                t->T::FixedUpdate();
            } else if constexpr (H == FrameHook::Update) {
                t->T::Update();
            } else {
                t->T::LateUpdate();
            }
        } catch (const std::exception& e) {
            ReportHookFault(world, *b, kName, e.what());
        } catch (...) {
            ReportHookFault(world, *b, kName, "unknown exception");
        }
    }
}

// A class's batches, for the frame callbacks it overrides (hooks are public, see HooksOf).
template <class T>
std::array<HookBatch, kFrameHooks> HookBatchesOf() {
    std::array<HookBatch, kFrameHooks> out{};
    if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_abstract_v<T>) {
        constexpr uint32_t hooks = HooksOf<T>();
        if constexpr ((hooks & kHookFixedUpdate) != 0) out[0] = &RunHookBatch<T, FrameHook::FixedUpdate>;
        if constexpr ((hooks & kHookUpdate) != 0) out[1] = &RunHookBatch<T, FrameHook::Update>;
        if constexpr ((hooks & kHookLateUpdate) != 0) out[2] = &RunHookBatch<T, FrameHook::LateUpdate>;
    }
    return out;
}
}  // namespace detail

}  // namespace ff
