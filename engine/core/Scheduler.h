#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SlotList.h"

namespace ff {

class Behaviour;
class Log;
class TimeState;

// Runs delayed routines and timed calls. Per clock, tasks due within about a second wait in a
// small min-heap; later ones wait in buckets of about a second each, untouched until their
// bucket comes near, when they move to the heap. A frame therefore costs in proportion to the
// tasks that are due, however many wait far ahead. A task id is its slot in a SlotList; an
// entry holds the slot's handle, so an entry whose task ended (and whose slot may serve another
// task by now) is dropped when it surfaces, or when dead entries come to outnumber live tasks.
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
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due > b.due || (a.due == b.due && a.seq > b.seq);
        }
    };
    // One clock's waits due up to the end of bucket `nearBucket` are in `run` when they came
    // in due order (the usual case: many equal waits started together), a queue that costs
    // nothing to keep in order, and otherwise in the heap `near`. `far` holds the later ones
    // by bucket (due >> kBucketShift).
    struct Queue {
        std::vector<Entry> run;
        std::size_t runHead = 0;
        std::vector<Entry> near;
        std::map<int64_t, std::vector<Entry>> far;
        std::size_t farCount = 0;
        int64_t nearBucket = 1;
    };
    static constexpr int kBucketShift = 20;  // microseconds: about a second a bucket

    TaskHandle Allocate(Behaviour* owner);
    void Free(uint32_t task);
    void Push(uint32_t task, Clock clock, int64_t due);
    void Run(uint32_t task);
    static void PushNear(Queue& q, const Entry& e);
    void RunQueue(Queue& q, int64_t now);
    void Prune(Queue& q);
    void Report(const Task& t, const char* what, const std::exception* e);

    TimeState& time_;
    Log& log_;
    SlotList<Task> tasks_;
    Queue scaled_;
    Queue real_;
    std::vector<Entry> nextFrame_;
    std::vector<Entry> nextFrameRunning_;
    std::unordered_multimap<const void*, uint32_t> bound_;  // foreign objects -> tasks running their code
    uint64_t seq_ = 0;
};

}  // namespace ff
