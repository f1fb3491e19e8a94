#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/fx/ActivatorStatus.h"

namespace ff::game {

// Like AutoActive, but it shows (Active) or hides (DeActive) characters' meshes by enabling
// or disabling their renderers: the objects stay active, so what they do goes on.
class AutoSkinnedMesh : public Behaviour {
    FF_CLASS(AutoSkinnedMesh, Behaviour)
public:
    Status activeStatus = Status::Active;
    std::vector<Ref<SkinnedMeshRenderer>> TargetObj;
    float Delay = 0;

    void OnEnable() override;

private:
    Routine OnStatusUpdate();
};

}  // namespace ff::game
