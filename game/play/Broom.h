#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/play/TaskController.h"

namespace ff::game {

// A sweeping tool: each "Trash" object it touches shrinks away and fills the progress bar a
// step; when all of them are gone the tasks advance.
class Broom : public Behaviour {
    FF_CLASS(Broom, Behaviour)
public:
    int totalPatches = 0;  // the trash container's child count, taken before the first frame
    int Progress = 0;
    Ref<GameObject> GarbageContainer;
    Ref<TaskController> taskController;
    Ref<Image> ProgressFillImg;
    float ProgressVal = 0;  // fill added per object cleared

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Cleared();

    // Where the bar is heading: a clear that comes while the last fill still runs adds its
    // step to that, not to the value half-way, so five clears always end on a full bar.
    float fillTarget_ = 0;
    bool filling_ = false;
};

}  // namespace ff::game
