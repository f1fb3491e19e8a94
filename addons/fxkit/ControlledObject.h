#pragma once

#include "engine/core/Engine.h"

namespace ff {

// Base of the effects kit's controlled objects: something launched once, when it first runs
// (and again on each re-activation of a pooled copy). Subclasses put the launch in Run and
// call the base first.
class ControlledObject : public Behaviour {
    FF_CLASS(ControlledObject, Behaviour)
public:
    bool RunOnEnable = true;  // launch when the object comes on; off: someone calls Run

    void OnEnable() override;
    virtual void Run();

    [[nodiscard]] int runs() const { return runs_; }

private:
    int runs_ = 0;
};

}  // namespace ff
