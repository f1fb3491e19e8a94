#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace ff {

struct Scheduler::Task {
    bool isRoutine = false;
    bool running = false;
    bool cancelled = false;  // asked to end while running; ended when it returns
    Clock clock = Clock::Scaled;
    Behaviour* owner = nullptr;
    uint32_t ownerSlot = 0;  // its place in owner->tasks_, so that ending it costs the same however many the owner has
    Routine::Handle root;
    Routine::Handle leaf;
    std::function<void()> call;
    std::string key;
    std::vector<const void*> bound;  // entries of bound_ to drop when the task ends
    int64_t rateUs = -1;
    int64_t dueUs = 0;
};

Scheduler::Scheduler(TimeState& time, Log& log) : time_(time), log_(log) {}

Scheduler::~Scheduler() {
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        it->owner = nullptr;  // owners are gone by now
        it->running = false;
        Free(it.index());
    }
}

bool Scheduler::Later(const Entry& a, const Entry& b) {
    return a.due > b.due || (a.due == b.due && a.seq > b.seq);
}

Scheduler::TaskHandle Scheduler::Allocate(Behaviour* owner) {
    Task t;
    t.owner = owner;
    if (owner != nullptr) t.ownerSlot = static_cast<uint32_t>(owner->tasks_.size());
    const TaskHandle h = tasks_.Insert(std::move(t));
    if (owner != nullptr) owner->tasks_.push_back(h.index);
    return h;
}

void Scheduler::Free(uint32_t id) {
    if (!tasks_.IsLive(id)) return;
    Task& t = tasks_[id];
    Behaviour* owner = t.owner;
    const uint32_t ownerSlot = t.ownerSlot;
    std::function<void()> call = std::move(t.call);
    for (const void* self : t.bound) {
        auto [first, last] = bound_.equal_range(self);
        for (auto it = first; it != last; ++it) {
            if (it->second == id) {
                bound_.erase(it);
                break;
            }
        }
    }
    Routine::Handle root = std::exchange(t.root, {});
    tasks_.EraseAt(id);  // the slot is free for the tasks the destructors below may start
    if (owner != nullptr) {
        auto& list = owner->tasks_;
        if (ownerSlot < list.size() && list[ownerSlot] == id) {
            const uint32_t moved = list.back();
            list[ownerSlot] = moved;
            tasks_[moved].ownerSlot = ownerSlot;
            list.pop_back();
        }
    }
    // Last: the frame's destructors may start or cancel other tasks.
    if (root) root.destroy();
}

void Scheduler::Push(uint32_t id, Clock clock, int64_t due) {
    Task& t = tasks_[id];
    t.clock = clock;
    t.dueUs = due;
    Entry e{due, seq_++, tasks_.HandleAt(id)};
    std::vector<Entry>& heap = clock == Clock::Real ? real_ : (clock == Clock::Scaled ? scaled_ : nextFrame_);
    heap.push_back(e);
    if (clock != Clock::NextFrame) std::push_heap(heap.begin(), heap.end(), Later);
}

uint32_t Scheduler::StartRoutine(Behaviour* owner, Routine::Handle root) {
    const TaskHandle h = Allocate(owner);
    const uint32_t id = h.index;
    Task& t = tasks_[id];
    t.isRoutine = true;
    t.root = root;
    t.leaf = root;
    root.promise().task = id;
    root.promise().scheduler = this;
    Bind(id, root.promise().self);
    Run(id);
    return tasks_.Contains(h) ? id : kNoTask;
}

uint32_t Scheduler::ScheduleCall(Behaviour* owner, std::function<void()> fn, std::string key, double delay,
                                 double rate, Clock clock) {
    const uint32_t id = Allocate(owner).index;
    Task& t = tasks_[id];
    t.isRoutine = false;
    t.call = std::move(fn);
    t.key = std::move(key);
    t.rateUs = rate < 0 ? -1 : TimeState::ToMicros(rate);
    int64_t now = clock == Clock::Real ? time_.realNowUs() : time_.scaledNowUs();
    Push(id, clock, now + std::max<int64_t>(TimeState::ToMicros(delay), 0));
    return id;
}

void Scheduler::Suspend(uint32_t id, Routine::Handle leaf, Clock clock, double seconds) {
    if (!tasks_.IsLive(id)) {
        log_.Error("a routine waited outside the scheduler; it will not resume");
        return;
    }
    tasks_[id].leaf = leaf;
    int64_t us = TimeState::ToMicros(seconds);
    if (clock == Clock::NextFrame || us <= 0) {
        Push(id, Clock::NextFrame, 0);  // a wait of nothing still yields one frame
    } else {
        int64_t now = clock == Clock::Real ? time_.realNowUs() : time_.scaledNowUs();
        Push(id, clock, now + us);
    }
}

void Scheduler::Bind(uint32_t id, const void* self) {
    if (self == nullptr || !tasks_.IsLive(id)) return;
    Task& t = tasks_[id];
    if (t.owner != nullptr && self == dynamic_cast<const void*>(t.owner)) return;  // its own code
    if (std::find(t.bound.begin(), t.bound.end(), self) != t.bound.end()) return;
    t.bound.push_back(self);
    bound_.emplace(self, id);
}

void Scheduler::ObjectRemoved(const void* self) {
    if (bound_.empty()) return;
    std::vector<uint32_t> ending;
    auto [first, last] = bound_.equal_range(self);
    for (auto it = first; it != last; ++it)
        ending.push_back(it->second);
    for (uint32_t id : ending)
        Cancel(id);
}

void Scheduler::Cancel(uint32_t id) {
    if (!tasks_.IsLive(id)) return;
    if (tasks_[id].running) {
        tasks_[id].cancelled = true;
        return;
    }
    Free(id);
}

int Scheduler::CancelCalls(Behaviour* owner, const std::string* key) {
    int n = 0;
    std::vector<uint32_t> owned = owner->tasks_;
    for (uint32_t id : owned) {
        const Task& t = tasks_[id];
        if (tasks_.IsLive(id) && !t.isRoutine && (key == nullptr || t.key == *key)) {
            Cancel(id);
            ++n;
        }
    }
    return n;
}

void Scheduler::CancelRoutines(Behaviour* owner) {
    std::vector<uint32_t> owned = owner->tasks_;
    for (uint32_t id : owned)
        if (tasks_.IsLive(id) && tasks_[id].isRoutine) Cancel(id);
}

bool Scheduler::HasCalls(const Behaviour* owner, const std::string* key) const {
    for (uint32_t id : owner->tasks_) {
        const Task& t = tasks_[id];
        if (tasks_.IsLive(id) && !t.isRoutine && !t.cancelled && (key == nullptr || t.key == *key))
            return true;
    }
    return false;
}

void Scheduler::Report(const Task& t, const char* what, const std::exception* e) {
    const char* message = e != nullptr ? e->what() : "unknown exception";
    if (t.owner != nullptr) {
        t.owner->world().ReportException(t.owner, what, message);
    } else {
        log_.Error(std::string(what) + ": " + message);
    }
}

void Scheduler::Run(uint32_t id) {
    tasks_[id].running = true;
    if (tasks_[id].isRoutine) {
        Routine::Handle leaf = std::exchange(tasks_[id].leaf, {});
        leaf.resume();         // exceptions are caught by the promise
        Task& t = tasks_[id];  // re-fetch: the routine may have added tasks
        t.running = false;
        if (t.root.done()) {
            if (t.root.promise().error) {
                try {
                    std::rethrow_exception(t.root.promise().error);
                } catch (const std::exception& e) {
                    Report(t, "a routine", &e);
                } catch (...) {
                    Report(t, "a routine", nullptr);
                }
            }
            Free(id);
        } else if (t.cancelled || !t.leaf) {
            Free(id);
        }
        return;
    }
    std::function<void()> call = std::move(tasks_[id].call);
    try {
        call();
    } catch (const std::exception& e) {
        Report(tasks_[id], "a timed call", &e);
    } catch (...) {
        Report(tasks_[id], "a timed call", nullptr);
    }
    Task& t = tasks_[id];
    t.running = false;
    if (t.cancelled || t.rateUs < 0) {
        Free(id);
        return;
    }
    t.call = std::move(call);
    int64_t now = t.clock == Clock::Real ? time_.realNowUs() : time_.scaledNowUs();
    // Keep the cadence, but never fire twice in one frame (a tiny rate must not hang the loop).
    Push(id, t.clock, std::max(t.dueUs + t.rateUs, now + 1));
}

void Scheduler::RunHeap(std::vector<Entry>& heap, int64_t now) {
    while (!heap.empty() && heap.front().due <= now) {
        std::pop_heap(heap.begin(), heap.end(), Later);
        Entry e = heap.back();
        heap.pop_back();
        if (tasks_.Contains(e.task)) Run(e.task.index);
    }
}

void Scheduler::RunDue() {
    nextFrameRunning_.swap(nextFrame_);  // waits made from here on are for the next frame
    for (const Entry& e : nextFrameRunning_)
        if (tasks_.Contains(e.task)) Run(e.task.index);
    nextFrameRunning_.clear();
    RunHeap(scaled_, time_.scaledNowUs());
    RunHeap(real_, time_.realNowUs());
}

void Routine::BindSelf(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.scheduler != nullptr) p.scheduler->Bind(p.task, p.self);
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
    auto c = clock == Clock::Scaled
                 ? Scheduler::Clock::Scaled
                 : (clock == Clock::Real ? Scheduler::Clock::Real : Scheduler::Clock::NextFrame);
    if (h.promise().scheduler != nullptr) h.promise().scheduler->Suspend(h.promise().task, h, c, seconds);
}

}  // namespace ff
