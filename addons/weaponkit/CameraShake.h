#pragma once

#include "engine/core/Engine.h"

namespace ff {

// Shakes the camera it sits on: each shake adds a kick that dies away over `Damping` per
// second, weaker the farther the shot was from the camera. The camera's own pose is kept:
// the offset is undone before the next frame's code runs.
class CameraShake : public Behaviour {
    FF_CLASS(CameraShake, Behaviour)
public:
    float Damping = 8;         // how fast a kick dies, per second
    float FalloffDistance = 50;  // a shot this far or farther does not shake

    static inline Singleton<CameraShake, kAlwaysOverwrite> instance{"CameraShake::instance"};

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    void AddKick(const Vector3& force, const Vector3& position);
    // The kit's call: shakes the published shaker, if any.
    static void Shake(const Vector3& force, const Vector3& position);

    [[nodiscard]] Vector3 kick() const { return kick_; }

private:
    Vector3 kick_ = Vector3::zero;
    Vector3 applied_ = Vector3::zero;
};

}  // namespace ff
