#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace ff::game {

// The level's list of tasks, one shown at a time: each advance fades the screen out and in
// and shows the next task (the children of its object, in order).
class TaskController : public Behaviour {
    FF_CLASS(TaskController, Behaviour)
public:
    std::vector<Ref<GameObject>> Tasks;  // rebuilt from the children before the first frame
    Ref<Image> Fader;
    int CurrentTaskNumber = 0;  // 1-based once started; the task shown is Tasks[n - 1]
    static inline Ref<TaskController> instance{"TaskController::instance"};

    void Start() override;

    // The screen is opaque after 1 s; the task changes 0.1 s into the fade back.
    void TaskUpdate(int TaskNum);
    // After `delay` s the screen fades out; the task changes while it is opaque.
    void TaskUpdateWithDelay(float delay);

private:
    Routine Task();
    Routine TaskOnDelay(float delay);
    // Hides every task and shows the current one; an advance past the last task is logged
    // and leaves the tasks as they are.
    void ShowCurrentTask();
};

}  // namespace ff::game
