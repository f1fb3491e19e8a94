#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include <memory>

namespace ff {

class Scheduler;

inline constexpr uint32_t kNoTask = UINT32_MAX;

// A delayed routine: a coroutine started with Behaviour::StartCoroutine. It runs inside the
// starting call up to its first wait, then resumes from the frame loop. Awaiting another
// Routine runs it to its end as part of this one.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<promise_type> parent;  // the routine awaiting this one, if any
        std::exception_ptr error;
        uint32_t task = kNoTask;  // scheduler slot of the outermost routine
        Scheduler* scheduler = nullptr;
        // The object whose member function this is (or whose reference came first): a
        // routine may run on another behaviour, and must end if this object goes first. Only
        // the address is kept: the class may still be incomplete where the frame is made.
        const void* self = nullptr;

        promise_type() = default;
        template <class Self, class... Args>
        explicit promise_type(Self& object, Args&&... /*args*/) : self(std::addressof(object)) {}

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().parent;
                if (next) return next;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }

    // co_await SubRoutine(): runs it now, resumes here when it has finished.
    struct SubAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().parent = parent;
            child.promise().task = parent.promise().task;
            child.promise().scheduler = parent.promise().scheduler;
            BindSelf(child);
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    // Ties the task to the object a sub-routine belongs to (see promise_type::self).
    static void BindSelf(Handle h) noexcept;

    SubAwaiter operator co_await() & noexcept { return SubAwaiter{handle_}; }
    SubAwaiter operator co_await() && noexcept { return SubAwaiter{handle_}; }

private:
    Handle handle_;
};

// Awaitables. Every wait names its clock.
struct WaitAwaiter {
    enum class Clock : uint8_t { Scaled, Real, NextFrame };
    Clock clock;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Seconds of scaled game time: stands still while the time scale is 0.
inline WaitAwaiter Wait(double seconds) {
    return {WaitAwaiter::Clock::Scaled, seconds};
}
// Seconds of real time, whatever the time scale.
inline WaitAwaiter WaitRealtime(double seconds) {
    return {WaitAwaiter::Clock::Real, seconds};
}
// Resumes in the next frame's routine phase.
inline WaitAwaiter NextFrame() {
    return {WaitAwaiter::Clock::NextFrame, 0};
}

}  // namespace ff
