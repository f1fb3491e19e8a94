#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// A node of a path through a level: the node after it, the path it belongs to and its place
// on it. It does nothing of its own; walkers read it.
class Point : public Behaviour {
    FF_CLASS(Point, Behaviour)
public:
    Ref<GameObject> NextPoint;
    Ref<GameObject> Parent;
    int MyIndex = 0;
};

}  // namespace ff::game
