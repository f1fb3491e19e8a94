/*
 * Moves a drone by timed decisions. Decide draws a target, a pause and a state; Update counts the
 * pause down, eases or zeroes the heading by that state, and moves the controller. The pause
 * starts at 0, so the first Update decides at once, and a collision replaces whatever is left of
 * it.
 */
#include "game/creatures/DroneAI.h"

namespace ff::game {

FF_REGISTER(DroneAI) {
    t.FF_FIELD(Slip)
        .FF_FIELD(AnimationObject)
        .FF_FIELD(Speed)
        .FF_FIELD(AiDelayMax)
        .FF_FIELD(AiDelayMin)
        .FF_FIELD(targetPosition)
        .FF_FIELD(RunPose)
        .FF_FIELD(IdlePose)
        .FF_FIELD(minPositionX)
        .FF_FIELD(maxPostionX)
        .FF_FIELD(minPositionY)
        .FF_FIELD(maxPostionY)
        .FF_FIELD(minPositionZ)
        .FF_FIELD(maxPositionZ)
        .FF_FIELD(state);
}

void DroneAI::Start() {
    characterController = gameObject().GetComponent<CharacterController>();
}

void DroneAI::Decide() {
    // Integer offsets 2..4, 1..3 and 2..4 (the upper ends exclusive).
    targetPosition.x = Rand::Range(minPositionX, maxPostionX) + static_cast<float>(Rand::Range(2, 5));
    // With the default 30 to 100 the height falls between 31 and 103, so a target can lie slightly
    // above the upper bound.
    targetPosition.y = Rand::Range(minPositionY, maxPostionY) + static_cast<float>(Rand::Range(1, 4));
    targetPosition.z = Rand::Range(minPositionZ, maxPositionZ) + static_cast<float>(Rand::Range(2, 5));
    timethink = Rand::Range(AiDelayMin, AiDelayMax);
    state = Rand::Range(0, 2);
}

void DroneAI::Update() {
    const float dt = Time::deltaTime();
    if (timethink > 0) {
        timethink -= dt;
    } else {
        Decide();
    }
    if (state == 0) {
        const Vector3 wanted = (targetPosition - transform().position()).normalized();
        // With Slip 10, a 0.02 s frame closes a fifth of the gap to the wanted heading; from 0.1 s
        // the clamp makes it snap.
        moveDirection += (wanted - moveDirection) * math::Clamp01(dt * Slip);
    } else if (state == 1) {
        moveDirection = Vector3::zero;
    }
    characterController->Move(moveDirection * Speed * dt);
}

void DroneAI::OnCollisionEnter(const Collision& /*collision*/) {
    Decide();
}

}  // namespace ff::game
