#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace ff::game {

// The level's task sequencer. For now only what the dialogues ask of it: an advance is counted
// and logged; the fade and the switch of the task shown are not made yet.
class TaskController : public Behaviour {
    FF_CLASS(TaskController, Behaviour)
public:
    std::vector<Ref<GameObject>> Tasks;  // the children of this object, in child order
    Ref<Image> Fader;
    int CurrentTaskNumber = 0;  // 1-based once started
    static inline Ref<TaskController> instance{"TaskController::instance"};

    void TaskUpdateWithDelay(float delay);

    void Start() override;
};

}  // namespace ff::game
