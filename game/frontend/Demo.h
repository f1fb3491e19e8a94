#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace ff::game {

// The demo's hint steps, one at a time: the first a second after the start, each further one
// on a call (a tap); the call after the last closes the hints and records the demo as done.
class Demo : public Behaviour {
    FF_CLASS(Demo, Behaviour)
public:
    std::vector<Ref<GameObject>> DemoList;
    int DemoNum = 0;  // the next step to show
    Ref<GameObject> DemoObj;

    void OnDemo();

    void Start() override;
};

}  // namespace ff::game
