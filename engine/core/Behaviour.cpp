/*
 * Ties a component's enabled switch, routines and timed calls to the world and its scheduler. Both
 * ways of starting a task first ask CanOwnTasks. Timed calls are filed under a string key, and
 * cancelling or querying with the same key finds them again.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace ff {

FF_REGISTER(Behaviour) {
    t.FF_FIELD_AS("enabled", enabled_);
}

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again must not reach the world as a change. The flag is stored before
    // the call, so the world sees the new value.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    world().OnEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

// enabled_ plays no part: a disabled behaviour on an active object can still start tasks.
bool Behaviour::CanOwnTasks() const {
    const GameObject& go = gameObject();
    return go.activeInHierarchy() && !go.destroying() && !destroying();
}

void Behaviour::StartCoroutine(Routine routine) {
    if (!CanOwnTasks()) {
        world().log().Warning("Routine couldn't be started because the game object " +
                              gameObject().DebugName() + " is inactive or destroyed");
        return;  // the routine's frame is freed with `routine`
    }
    // Release gives up the routine's ownership of the frame, so the handle must go to the
    // scheduler. An empty handle starts nothing.
    Routine::Handle h = routine.Release();
    if (h) world().scheduler().StartRoutine(this, h);
}

void Behaviour::StopAllCoroutines() {
    world().scheduler().CancelRoutines(this);
}

void Behaviour::Schedule(std::function<void()> fn, std::string key, double delay, double rate) {
    if (!CanOwnTasks()) return;  // it would be ended at once
    world().scheduler().ScheduleCall(this, std::move(fn), std::move(key), delay, rate);
}

void Behaviour::Invoke(const std::string& operation, double delay) {
    // A negative rate means the call does not repeat.
    InvokeRepeating(operation, delay, -1);
}

void Behaviour::InvokeRepeating(const std::string& operation, double first, double rate) {
    const OperationInfo* op = type().FindOperation(operation);
    // The deferred call passes no arguments, so an operation that takes some is refused now rather
    // than when the delay ends.
    if (op == nullptr || op->arity() != 0) {
        world().log().Error("Trying to invoke method " + type().name() + "." + operation +
                            " which couldn't be called: no such operation without arguments on " +
                            gameObject().DebugName());
        return;
    }
    // The key is the plain operation name, so CancelInvoke(operation) finds this call, but the
    // member pointer overload, which uses MemberKey, does not.
    Schedule([this, op] { world().CallOperation(*this, *op); }, operation, first, rate);
}

void Behaviour::CancelInvoke() {
    world().scheduler().CancelCalls(this, nullptr);
}
bool Behaviour::IsInvoking() const {
    return world().scheduler().HasCalls(this, nullptr);
}
void Behaviour::CancelCalls(const std::string& key) {
    world().scheduler().CancelCalls(this, &key);
}
bool Behaviour::HasCalls(const std::string& key) const {
    return world().scheduler().HasCalls(this, &key);
}

void Behaviour::EndTasks() {
    // Loops over a copy because cancelling a task may change tasks_ under the loop.
    std::vector<uint32_t> tasks = tasks_;
    for (uint32_t t : tasks)
        world().scheduler().Cancel(t);
}

}  // namespace ff
