#pragma once

#include <exception>
#include <string>
#include <utility>

namespace ff::game {

// Wraps a callback that runs every frame or physics step: its fault goes on to the frame's
// guard (which logs it) only when it differs from the one before, so one bad value costs one
// log line instead of one a frame. A clean run forgets the fault: if it comes back, it is
// logged again.
class RepeatedFault {
public:
    template <class F>
    void Run(F&& step) {
        try {
            std::forward<F>(step)();
            last_.clear();
        } catch (const std::exception& e) {
            if (last_ == e.what()) return;
            last_ = e.what();
            throw;
        }
    }

private:
    std::string last_;
};

}  // namespace ff::game
