#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SlotList.h"

namespace ff {

class Behaviour;
class Log;
class TimeState;

// Runs delayed routines and timed calls. Waiting tasks sit in one min-heap per clock, so a
// frame costs in proportion to the tasks that are due, not to all that wait. A task id is its
// slot in a SlotList; a heap entry holds the slot's handle, so an entry whose task ended (and
// whose slot may serve another task by now) is dropped when it surfaces.
class Scheduler {
public:
    enum class Clock : uint8_t { Scaled, Real, NextFrame };

    Scheduler(TimeState& time, Log& log);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Takes the routine and runs it up to its first wait. Returns its task id (kNoTask when it
    // finished at once).
    uint32_t StartRoutine(Behaviour* owner, Routine::Handle root);

    // A timed call: once after `delay` seconds, then every `rate` seconds when rate >= 0.
    // `key` lets CancelCalls find it (an operation name or an encoded member pointer).
    uint32_t ScheduleCall(Behaviour* owner, std::function<void()> fn, std::string key, double delay,
                          double rate, Clock clock = Clock::Scaled);

    // Called by the awaitables.
    void Suspend(uint32_t task, Routine::Handle leaf, Clock clock, double seconds);

    // Records that the task runs code of the object at `self` (not its owner), so that it
    // ends when that object is removed.
    void Bind(uint32_t task, const void* self);
    // An object is being removed: end the tasks bound to it. Cheap when none are.
    void ObjectRemoved(const void* self);

    // Ends a task without resuming it. Safe from inside the task itself.
    void Cancel(uint32_t task);
    // Ends the owner's timed calls (all, or those with the given key). Returns how many.
    int CancelCalls(Behaviour* owner, const std::string* key);
    void CancelRoutines(Behaviour* owner);
    [[nodiscard]] bool HasCalls(const Behaviour* owner, const std::string* key) const;

    // The routine phase of the frame: resumes everything whose wait is over.
    void RunDue();

    [[nodiscard]] std::size_t liveTasks() const { return tasks_.size(); }

private:
    struct Task;
    using TaskHandle = SlotList<Task>::Handle;
    struct Entry {
        int64_t due;
        uint64_t seq;
        TaskHandle task;
    };
    static bool Later(const Entry& a, const Entry& b);

    TaskHandle Allocate(Behaviour* owner);
    void Free(uint32_t task);
    void Push(uint32_t task, Clock clock, int64_t due);
    void Run(uint32_t task);
    void RunHeap(std::vector<Entry>& heap, int64_t now);
    void Report(const Task& t, const char* what, const std::exception* e);

    TimeState& time_;
    Log& log_;
    SlotList<Task> tasks_;
    std::vector<Entry> scaled_;
    std::vector<Entry> real_;
    std::vector<Entry> nextFrame_;
    std::vector<Entry> nextFrameRunning_;
    std::unordered_multimap<const void*, uint32_t> bound_;  // foreign objects -> tasks running their code
    uint64_t seq_ = 0;
};

}  // namespace ff
