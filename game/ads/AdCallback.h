#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Reflection.h"

namespace ff::game {

// A callback a screen hands to an ad manager: no arguments, no result. Bind it to a behaviour
// with Ref semantics (see RewardScreens.h) so that one whose screen has gone does nothing.
struct AdCallback {
    FF_CLASS(AdCallback, void)
public:
    AdCallback() = default;
    // Any callable without arguments: a screen hands its lambdas straight to the ads.
    template <class F>
    requires(std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, AdCallback>)
    AdCallback(F&& fn) : fn_(std::forward<F>(fn)) {}  // NOLINT(google-explicit-constructor)

    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()() const {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

}  // namespace ff::game
