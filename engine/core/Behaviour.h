#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ff {

class Collider;
struct Collision;

// A component with an enabled switch and the engine's callbacks. The frame calls only the
// hooks a class overrides (worked out when the class is registered or added), so an object
// with no Update costs nothing per frame. Override hooks as public members.
class Behaviour : public Component {
    FF_CLASS(Behaviour, Component)
public:
    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;
    // Its Start has been called (or is running).
    [[nodiscard]] bool started() const { return started_; }

    // ---- callbacks (see World.h for the order within a frame) ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseDrag() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnAnimatorIK(int /*layer*/) {}

    [[nodiscard]] bool HasHook(Hook hook) const { return (hooks_ & hook) != 0; }

    // ---- delayed routines: they end when the object is deactivated or destroyed ----
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    // ---- timed calls, in scaled game time; same lifetime as routines ----
    template <class C>
    void Invoke(void (C::*method)(), double delay) {
        Schedule(Bind(method), MemberKey(method), delay, -1);
    }
    template <class C>
    void InvokeRepeating(void (C::*method)(), double first, double rate) {
        Schedule(Bind(method), MemberKey(method), first, rate);
    }
    template <class C>
    void CancelInvoke(void (C::*method)()) {
        CancelCalls(MemberKey(method));
    }
    template <class C>
    [[nodiscard]] bool IsInvoking(void (C::*method)()) const {
        return HasCalls(MemberKey(method));
    }
    // By operation name, resolved through the class's reflection table; unknown names are logged.
    void Invoke(const std::string& operation, double delay);
    void InvokeRepeating(const std::string& operation, double first, double rate);
    void CancelInvoke(const std::string& operation) { CancelCalls(operation); }
    void CancelInvoke();
    [[nodiscard]] bool IsInvoking() const;
    [[nodiscard]] bool IsInvoking(const std::string& operation) const { return HasCalls(operation); }

private:
    friend class World;
    friend class GameObject;
    friend class HookList;
    friend class Scheduler;

    template <class C>
    std::function<void()> Bind(void (C::*method)()) {
        static_assert(std::is_base_of_v<Behaviour, C>);
        C* self = static_cast<C*>(this);
        return [self, method] { (self->*method)(); };
    }
    template <class M>
    static std::string MemberKey(M method) {
        std::string key(sizeof(M) + 1, '\0');
        key[0] = '\x01';  // never clashes with an operation name
        std::memcpy(key.data() + 1, &method, sizeof(M));
        return key;
    }
    void Schedule(std::function<void()> fn, std::string key, double delay, double rate);
    void CancelCalls(const std::string& key);
    [[nodiscard]] bool HasCalls(const std::string& key) const;
    void EndTasks();
    // Routines and timed calls end with deactivation or destruction, so none start then.
    [[nodiscard]] bool CanOwnTasks() const;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool inStartQueue_ = false;
    bool running_ = false;  // counted as active and enabled by the world
    uint32_t hooks_ = 0;
    // Its place in each update list: the class's group there, and the index within it.
    struct HookSlot {
        uint32_t group = UINT32_MAX;
        uint32_t index = UINT32_MAX;
    };
    HookSlot slots_[3];
    std::vector<uint32_t> tasks_;                               // scheduler tasks it owns
};

}  // namespace ff
