#include "engine/core/Scheduler.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace ff {

// Timed calls and routines that run other objects' code need more than a plain routine; it
// lives apart, so that making and ending a plain routine moves a few words only.
namespace {
struct TaskExtra {
    std::function<void()> call;
    std::string key;
    std::vector<const void*> bound;  // entries of bound_ to drop when the task ends
};
}  // namespace

struct Scheduler::Task {
    bool isRoutine = false;
    bool running = false;
    bool cancelled = false;  // asked to end while running; ended when it returns
    Clock clock = Clock::Scaled;
    uint32_t ownerSlot = 0;  // its place in owner->tasks_, so that ending it costs the same however many the owner has
    Behaviour* owner = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;
    int64_t rateUs = -1;
    int64_t dueUs = 0;
    std::unique_ptr<TaskExtra> extra;

    TaskExtra& Extra() {
        if (!extra) extra = std::make_unique<TaskExtra>();
        return *extra;
    }
    [[nodiscard]] bool HasKey(const std::string* k) const {
        return k == nullptr || (extra && extra->key == *k);
    }
};

Scheduler::Scheduler(TimeState& time, Log& log) : time_(time), log_(log) {}

Scheduler::~Scheduler() {
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        it->owner = nullptr;  // owners are gone by now
        it->running = false;
        Free(it.index());
    }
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
    // Destroyed last, with the routine: a call's captures may start or cancel tasks.
    std::unique_ptr<TaskExtra> extra = std::move(t.extra);
    if (extra)
        for (const void* self : extra->bound) {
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
    const Entry e{due, seq_++, tasks_.HandleAt(id)};
    if (clock == Clock::NextFrame) {
        nextFrame_.push_back(e);
        return;
    }
    Queue& q = clock == Clock::Real ? real_ : scaled_;
    const int64_t bucket = due >> kBucketShift;
    if (bucket <= q.nearBucket) {
        PushNear(q, e);
    } else {
        q.far[bucket].push_back(e);
        ++q.farCount;
    }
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
    t.Extra().call = std::move(fn);
    t.Extra().key = std::move(key);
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
    std::vector<const void*>& bound = t.Extra().bound;
    if (std::find(bound.begin(), bound.end(), self) != bound.end()) return;
    bound.push_back(self);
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
        if (tasks_.IsLive(id) && !t.isRoutine && t.HasKey(key)) {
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
        if (tasks_.IsLive(id) && !t.isRoutine && !t.cancelled && t.HasKey(key))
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
    std::function<void()> call = std::move(tasks_[id].Extra().call);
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
    t.Extra().call = std::move(call);
    int64_t now = t.clock == Clock::Real ? time_.realNowUs() : time_.scaledNowUs();
    // Keep the cadence, but never fire twice in one frame (a tiny rate must not hang the loop).
    Push(id, t.clock, std::max(t.dueUs + t.rateUs, now + 1));
}

void Scheduler::PushNear(Queue& q, const Entry& e) {
    if (q.runHead == q.run.size()) {
        q.run.clear();
        q.runHead = 0;
    }
    if (q.run.empty() || !Later{}(q.run.back(), e)) {
        q.run.push_back(e);
    } else {
        q.near.push_back(e);
        std::push_heap(q.near.begin(), q.near.end(), Later{});
    }
}

void Scheduler::RunQueue(Queue& q, int64_t now) {
    // Buckets that came near join the heap; each entry moves once in its life.
    const int64_t horizon = (now >> kBucketShift) + 1;
    if (horizon > q.nearBucket) {
        q.nearBucket = horizon;
        while (!q.far.empty() && q.far.begin()->first <= horizon) {
            std::vector<Entry>& bucket = q.far.begin()->second;
            q.farCount -= bucket.size();
            for (const Entry& e : bucket)
                if (tasks_.Contains(e.task)) PushNear(q, e);
            q.far.erase(q.far.begin());
        }
    }
    // The earlier of the two fronts, until neither is due. Tasks run here may push more.
    for (;;) {
        const bool fromRun = q.runHead < q.run.size();
        const bool fromHeap = !q.near.empty();
        Entry e;
        if (fromRun && (!fromHeap || !Later{}(q.run[q.runHead], q.near.front()))) {
            e = q.run[q.runHead];
            if (e.due > now) break;
            ++q.runHead;
        } else if (fromHeap) {
            e = q.near.front();
            if (e.due > now) break;
            std::pop_heap(q.near.begin(), q.near.end(), Later{});
            q.near.pop_back();
        } else {
            break;
        }
        if (tasks_.Contains(e.task)) Run(e.task.index);
    }
    Prune(q);
}

// Entries of ended tasks wait to surface; when they come to outnumber the live tasks (many
// long waits started and cancelled), they go, so memory follows what is live.
void Scheduler::Prune(Queue& q) {
    const std::size_t allowed = 2 * tasks_.size() + 1024;
    auto dead = [this](const Entry& e) { return !tasks_.Contains(e.task); };
    // Entries ahead of runHead are spent.
    if (q.runHead > 0 && (q.runHead * 2 > q.run.size() || q.run.size() > allowed)) {
        q.run.erase(q.run.begin(), q.run.begin() + static_cast<std::ptrdiff_t>(q.runHead));
        q.runHead = 0;
    }
    if (q.run.size() > allowed) std::erase_if(q.run, dead);
    if (q.near.size() > allowed) {
        std::erase_if(q.near, dead);
        std::make_heap(q.near.begin(), q.near.end(), Later{});
    }
    if (q.farCount > allowed) {
        q.farCount = 0;
        for (auto it = q.far.begin(); it != q.far.end();) {
            std::erase_if(it->second, dead);
            q.farCount += it->second.size();
            it = it->second.empty() ? q.far.erase(it) : std::next(it);
        }
    }
}

void Scheduler::RunDue() {
    nextFrameRunning_.swap(nextFrame_);  // waits made from here on are for the next frame
    for (const Entry& e : nextFrameRunning_)
        if (tasks_.Contains(e.task)) Run(e.task.index);
    nextFrameRunning_.clear();
    RunQueue(scaled_, time_.scaledNowUs());
    RunQueue(real_, time_.realNowUs());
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
