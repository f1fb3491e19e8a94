#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>
#include <typeindex>

#include "engine/core/Behaviour.h"
#include "engine/core/Errors.h"
#include "engine/core/World.h"

namespace ff {

// How a class keeps its one published instance.
enum class InstanceRule : uint8_t {
    // While a live instance is published, a later one destroys its own object. Claimed in
    // Awake, so the copy never enables or starts.
    DestroyLaterInAwake,
    // The same, claimed in Start: the copy is gone before its first frame.
    DestroyLaterBeforeFirstFrame,
    // Every claim publishes: the instance is the last to claim.
    AlwaysOverwrite,
    // A claim publishes only while no live instance is published; later ones run unpublished.
    PublishWhenEmpty,
};

struct InstancePolicy {
    InstanceRule rule;
    // The published instance's object is kept through scene loads (a copy that destroys
    // itself is not: it would keep the whole of its root).
    bool survivesLoads = false;
};

inline constexpr InstancePolicy kDestroyLaterInAwake{InstanceRule::DestroyLaterInAwake};
inline constexpr InstancePolicy kDestroyLaterBeforeFirstFrame{InstanceRule::DestroyLaterBeforeFirstFrame};
inline constexpr InstancePolicy kAlwaysOverwrite{InstanceRule::AlwaysOverwrite};
inline constexpr InstancePolicy kPublishWhenEmpty{InstanceRule::PublishWhenEmpty};
constexpr InstancePolicy SurvivingLoads(InstancePolicy policy) {
    policy.survivesLoads = true;
    return policy;
}

namespace detail {
// Applies the policy for `self` in its own world; true when `self` is the published instance
// afterwards. Under a destroy rule, false means its object is on its way out.
bool ClaimInstance(Behaviour& self, std::type_index type, InstancePolicy policy);
}  // namespace detail

// The one live instance of T in a world, as game code reaches it: a static member
//     static inline Singleton<SoundsManager, SurvivingLoads(kDestroyLaterInAwake)> instance{
//         "SoundsManager::instance"};
// claimed from the hook the policy names (`if (!instance.Claim(*this)) return;`) and read as
// `if (SoundsManager::instance) SoundsManager::instance->Play_Sound(...)`.
//
// The instance lives in the world, not in the process, so two worlds keep one each. Reads
// resolve against the current world (the one stepping, or made current). An instance whose
// object has been removed reads as absent; one that is being destroyed still reads as
// present until the end of the frame, but a claim treats it as absent.
template <class T, InstancePolicy Policy>
class Singleton {
public:
    // Names the member in the error an empty dereference throws.
    explicit constexpr Singleton(const char* label) : label_(label) {}

    // The instance in the current world, or nullptr.
    [[nodiscard]] T* get() const { return In(World::CurrentOrNull()); }
    [[nodiscard]] static T* In(const World* world) {
        return world == nullptr ? nullptr : static_cast<T*>(world->PublishedInstance(typeid(T)));
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

    bool Claim(T& self) const {
        static_assert(std::is_base_of_v<Behaviour, T>);
        // Claimed later, the copy would already have enabled (and maybe started).
        if constexpr (Policy.rule == InstanceRule::DestroyLaterInAwake)
            assert(!self.started() && "this policy claims in Awake");
        return detail::ClaimInstance(self, typeid(T), Policy);
    }

private:
    T& Deref() const {
        T* p = get();
        if (p == nullptr) throw MissingReference(label_);
        return *p;
    }

    const char* label_;
};

}  // namespace ff
