#pragma once

#include "engine/physics/Collider.h"

namespace ff {

// Scaled by the largest axis of the transform's scale.
class SphereCollider final : public Collider {
    FF_CLASS(SphereCollider, Collider)
public:
    float radius = 0.5f;  // a non-positive radius is clamped
    void SetRadius(float r) {
        radius = r;
        SettingsChanged();
    }

    [[nodiscard]] float usedRadius() const;
    [[nodiscard]] Vector3 ScaledExtents(const Vector3& scale) const override;
};

}  // namespace ff
