/*
 * Applies up to three independent motions to the transform in each FixedUpdate; float and scale
 * each keep a timer and a direction flag. Clearing isAnimated freezes the timers too, so motion
 * resumes mid-phase.
 */
#include "game/fx/AnimationScript.h"

namespace ff::game {

FF_REGISTER(AnimationScript) {
    t.FF_FIELD(isAnimated)
        .FF_FIELD(isRotating)
        .FF_FIELD(isFloating)
        .FF_FIELD(isScaling)
        .FF_FIELD(rotationAngle)
        .FF_FIELD(rotationSpeed)
        .FF_FIELD(floatSpeed)
        .FF_FIELD(floatRate)
        .FF_FIELD(startScale)
        .FF_FIELD(endScale)
        .FF_FIELD(scaleSpeed)
        .FF_FIELD(scaleRate);
}

void AnimationScript::FixedUpdate() {
    if (!isAnimated) return;
    const float dt = Time::deltaTime();
    Transform& t = transform();
    if (isRotating) t.Rotate(rotationAngle * (rotationSpeed * dt));
    if (isFloating) {
        floatTimer += dt;
        t.Translate(Vector3(0, floatSpeed, 0));  // a step's worth, whatever the step
        if (floatTimer >= floatRate) {
            // The speed turns round every second phase: up, back, down, back.
            if (goingUp) floatSpeed = -floatSpeed;
            // A floatSpeed of 0.1 runs through phases of +0.1, -0.1, -0.1 and +0.1, then repeats.
            goingUp = !goingUp;
            floatTimer = 0;
        }
    }
    if (isScaling) {
        scaleTimer += dt;
        const Vector3 goal = scalingUp ? endScale : startScale;
        const Vector3 scale = t.localScale();
        // Covers a fraction of the remaining gap, so the change slows near the goal; the clamp
        // keeps a large scaleSpeed * dt from overshooting.
        t.SetLocalScale(scale + (goal - scale) * math::Clamp01(scaleSpeed * dt));
        if (scaleTimer >= scaleRate) {
            scaleTimer = 0;
            scalingUp = !scalingUp;
        }
    }
}

}  // namespace ff::game
