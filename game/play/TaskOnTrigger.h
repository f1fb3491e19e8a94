#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace ff::game {

// A zone that advances the level's tasks the first time anything enters it.
class TaskOnTrigger : public Behaviour {
    FF_CLASS(TaskOnTrigger, Behaviour)
public:
    bool TaskDone = false;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ff::game
