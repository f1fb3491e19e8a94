#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"

namespace ff::game {

// Flies a drone through a box of world space on its character controller, without gravity:
// each decision either picks a random point of the box to fly to in a smoothed straight line
// or hovers where it is, and holds for a random pause. Any collision decides again at once.
// It does not turn to its heading, and at the target it keeps circling the point until the
// next decision.
class DroneAI : public Behaviour {
    FF_CLASS(DroneAI, Behaviour)
public:
    float Slip = 10;  // how fast the heading eases towards the wanted one

private:
    Vector3 moveDirection;

public:
    Ref<ff::Animation> AnimationObject;
    float Speed = 3;
    float AiDelayMax = 10;
    float AiDelayMin = 1;
    Vector3 targetPosition;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    float minPositionX = 200;
    float maxPostionX = 200;
    float minPositionY = 30;
    float maxPostionY = 100;
    float minPositionZ = 200;
    float maxPositionZ = 200;
    int state = 0;  // 0 fly, 1 hover; anything else keeps the last motion

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    [[nodiscard]] const Vector3& heading() const { return moveDirection; }
    [[nodiscard]] float thinkTime() const { return timethink; }

private:
    // A new target inside the box (nudged a little past its low corner), pause and mood.
    void Decide();

    float timethink = 0;
    Ref<CharacterController> characterController;
};

}  // namespace ff::game
