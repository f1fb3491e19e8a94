#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace ff::game {

// The countdown of the revive offer: 10 s from each activation, in physics steps; when it
// runs out the level fails, unless the player was revived.
class ReviveTimer : public Behaviour {
    FF_CLASS(ReviveTimer, Behaviour)
public:
    float ReviveTime = 10;
    Ref<Text> ReviveTimeTxt;

    void OnEnable() override;
    void FixedUpdate() override;

private:
    bool LevelFail_ = false;
    bool LevelFailed_ = false;
};

}  // namespace ff::game
