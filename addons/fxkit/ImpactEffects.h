#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace ff {

// The impact-effects pack: where a shot strikes, a short effect chosen by the surface. A
// surface says what it is made of with the game's marker behaviour `MaterialType` (read by
// name, field `TypeOfMaterial`): metal throws sparks, water and creatures splash, every other
// surface (or none marked) raises dust.
class ImpactEffects : public Behaviour {
    FF_CLASS(ImpactEffects, Behaviour)
public:
    enum class Kind { Dust, Sparks, Splash };

    Ref<GameObject> Sparks;
    Ref<GameObject> Dust;
    Ref<GameObject> Splash;
    float LifeTime = 1;  // seconds an effect stays

    static inline Singleton<ImpactEffects, kPublishWhenEmpty> instance{"ImpactEffects::instance"};

    void Awake() override;

    // The effect for `surface`; `creature` when the hit was taken by a living target.
    [[nodiscard]] static Kind KindFor(const GameObject& surface, bool creature);
    // Places the effect at the point, facing along the normal, through the published pack
    // (nothing without one, or without a template for that kind). The spawned copy or nullptr.
    static GameObject* Spawn(const Vector3& point, const Vector3& normal, const GameObject& surface,
                             bool creature);

    [[nodiscard]] int spawned() const { return spawned_; }

private:
    GameObject* Place(Kind kind, const Vector3& point, const Vector3& normal);
    int spawned_ = 0;
};

}  // namespace ff
