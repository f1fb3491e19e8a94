#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Bakes the navigation mesh when its level has come on. The gun level scene holds ten levels
// and switches one on after the scene has loaded (and been baked without it), so the mesh is
// baked again from the world's markers, now with that level's ground and obstacles. Start
// comes before the first frame in which the level's creatures ask their agents for a path.
class LevelNavMesh : public Behaviour {
    FF_CLASS(LevelNavMesh, Behaviour)
public:
    void Start() override;
};

}  // namespace ff::game
