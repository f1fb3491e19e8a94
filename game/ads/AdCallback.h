#pragma once

#include <functional>
#include <utility>

#include "engine/core/Reflection.h"

namespace ff::game {

// A callback a screen hands to an ad manager: no arguments, no result. Bind it to a behaviour
// with Ref semantics (see RewardScreens.h) so that one whose screen has gone does nothing.
struct AdCallback {
    FF_CLASS(AdCallback, void)
public:
    AdCallback() = default;
    explicit AdCallback(std::function<void()> fn) : fn_(std::move(fn)) {}

    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()() const {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

}  // namespace ff::game
