/*
 * Scales both rates by the frame time; since the move runs along world axes, the turning does not
 * bend the path.
 */
#include "game/camera/AutoMoveAndRotate.h"

namespace ff::game {

FF_REGISTER(AutoMoveAndRotate) {
    t.FF_FIELD(moveUnitsPerSecond).FF_FIELD(rotateDegreesPerSecond);
}

void AutoMoveAndRotate::Update() {
    const float dt = Time::deltaTime();
    transform().Translate(moveUnitsPerSecond * dt, Space::World);
    transform().Rotate(rotateDegreesPerSecond * dt, Space::Self);
}

}  // namespace ff::game
