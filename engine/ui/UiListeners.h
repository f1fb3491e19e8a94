#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiBinding.h"

namespace ff {

// What a widget's value is to a binding with "argument": "Dynamic".
inline OpArg UiEventValue() {
    return {};
}
inline OpArg UiEventValue(bool on) {
    OpArg a;
    a.kind = ArgKind::Bool;
    a.b = on;
    return a;
}
inline OpArg UiEventValue(float v) {
    OpArg a;
    a.kind = ArgKind::Float;
    a.f = v;
    return a;
}

// Calls made from code (tests, the player, game code), after the scene's bindings.
template <class... Args>
class UiListeners {
public:
    using Fn = std::function<void(Args...)>;
    void Add(Fn fn) { fns_.push_back(std::move(fn)); }
    void Clear() { fns_.clear(); }
    [[nodiscard]] bool empty() const { return fns_.empty(); }
    // A copy, so a listener may add or clear listeners while they are called.
    [[nodiscard]] std::vector<Fn> snapshot() const { return fns_; }

    // One event of `owner`: its bindings in order, then these listeners, all with the same
    // values (even when one of them changes the widget again). Failures are logged.
    // A widget told again from inside its own event more than kMaxDepth deep is in a loop
    // (a button bound to its own Press, two toggles pressing each other): logged and cut.
    void Notify(Component& owner, const std::vector<UiBinding>& bindings, const std::string& field,
                Args... args) const {
        if (depth_ >= kMaxDepth) {
            owner.world().log().Error(owner.type().name() + " on " + owner.gameObject().DebugName() + ": " +
                                      field + " calls itself back in a loop; the call is skipped");
            return;
        }
        struct Enter {
            int& depth;
            explicit Enter(int& d) : depth(++d) {}
            ~Enter() { --depth; }
        } enter(depth_);
        UiBinding::InvokeAll(bindings, owner, field, UiEventValue(args...));
        const std::string where = field + " listener";
        for (const auto& fn : snapshot())
            owner.world().Guard(&owner, where.c_str(), [&] { fn(args...); });
    }

    static constexpr int kMaxDepth = 8;

private:
    std::vector<Fn> fns_;
    mutable int depth_ = 0;
};

}  // namespace ff
