#pragma once

#include "engine/physics/Collider.h"

namespace ff {

// A cylinder with half-sphere ends along one local axis. `height` counts the ends, so a
// height below twice the radius is a sphere.
class CapsuleCollider final : public Collider {
    FF_CLASS(CapsuleCollider, Collider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0, 1, 2 = local x, y, z; anything else is taken as y (logged)
    void SetRadius(float r) {
        radius = r;
        SettingsChanged();
    }
    void SetHeight(float h) {
        height = h;
        SettingsChanged();
    }
    void SetDirection(int axis) {
        direction = axis;
        SettingsChanged();
    }

    [[nodiscard]] float usedRadius() const;
    [[nodiscard]] float usedHeight() const;  // at least twice the used radius
    [[nodiscard]] int usedDirection() const;
    [[nodiscard]] Vector3 ScaledExtents(const Vector3& scale) const override;
};

}  // namespace ff
