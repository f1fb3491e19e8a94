#include "addons/weaponkit/CameraShake.h"

#include <algorithm>
#include <cmath>

namespace ff {

FF_REGISTER(CameraShake) { t.FF_FIELD(Damping).FF_FIELD(FalloffDistance); }

void CameraShake::Awake() { instance.Claim(*this); }

void CameraShake::AddKick(const Vector3& force, const Vector3& position) {
    const float distance = (position - transform().position()).magnitude();
    const float weight = FalloffDistance > 0 ? std::clamp(1 - distance / FalloffDistance, 0.0f, 1.0f) : 1.0f;
    // A small share of the force: a kick of (0, 1, 0) moves the view by a few centimetres.
    kick_ = kick_ + force * (0.05f * weight);
}

void CameraShake::Shake(const Vector3& force, const Vector3& position) {
    if (CameraShake* shaker = instance.get()) shaker->AddKick(force, position);
}

void CameraShake::Update() {
    // Undo last frame's offset first, so other code sees the camera where it put it.
    transform().SetLocalPosition(transform().localPosition() - applied_);
    applied_ = Vector3::zero;
    kick_ = kick_ * std::exp(-Damping * Time::deltaTime());
}

void CameraShake::LateUpdate() {
    const float sign = (Time::frameCount() % 2 == 0) ? 1.0f : -1.0f;
    applied_ = kick_ * sign;
    transform().SetLocalPosition(transform().localPosition() + applied_);
}

}  // namespace ff
