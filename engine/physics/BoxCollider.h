#pragma once

#include "engine/physics/Collider.h"

namespace ff {

class BoxCollider final : public Collider {
    FF_CLASS(BoxCollider, Collider)
public:
    Vector3 size = Vector3::one;  // local, scaled by the transform; a non-positive axis is clamped
    void SetSize(const Vector3& s) {
        size = s;
        SettingsChanged();
    }

    // The size as used: every axis at least the smallest size the world handles.
    [[nodiscard]] Vector3 usedSize() const;
    [[nodiscard]] Vector3 ScaledExtents(const Vector3& scale) const override;
};

}  // namespace ff
