/*
 * Picks an effect from what was hit and places a timed copy of its template. Spawn goes through
 * the published instance: KindFor reads the surface's marker, then Place orients the copy and
 * counts it.
 */
#include "addons/fxkit/ImpactEffects.h"

#include "addons/weaponkit/WeaponSystem.h"

namespace ff {

FF_REGISTER(ImpactEffects) { t.FF_FIELD(Sparks).FF_FIELD(Dust).FF_FIELD(Splash).FF_FIELD(LifeTime); }

namespace {

// The marker's numbers for the two surfaces that do not raise dust.
constexpr int kMetal = 1;
constexpr int kWater = 9;

// The marked material of the surface or of its nearest marked parent; -1 when none is.
int MarkedMaterial(const GameObject& surface) {
    // The walk starts at the surface itself, so a marker on a child wins over its parent's.
    for (const Transform* t = &surface.transform(); t != nullptr; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            if (component->type().name() != "MaterialType") continue;
            const TypeInfo* owner = nullptr;
            const FieldInfo* field = component->type().FindField("TypeOfMaterial", &owner);
            // A marker without a readable enum field ends the search, so the surface raises dust
            // whatever its parents say.
            if (field == nullptr || owner == nullptr || field->type->kind != FieldKind::Enum) return -1;
            // The field may belong to a base class, so the component is cast to the declaring type
            // before the address is taken.
            return *static_cast<const int*>(field->address(owner->Cast(component.get())));
        }
    }
    return -1;
}

}  // namespace

void ImpactEffects::Awake() { instance.Claim(*this); }

ImpactEffects::Kind ImpactEffects::KindFor(const GameObject& surface, bool creature) {
    // A creature splashes even if its body is marked as metal.
    if (creature) return Kind::Splash;
    switch (MarkedMaterial(surface)) {
        case kMetal: return Kind::Sparks;
        case kWater: return Kind::Splash;
        default: return Kind::Dust;
    }
}

GameObject* ImpactEffects::Spawn(const Vector3& point, const Vector3& normal, const GameObject& surface,
                                 bool creature) {
    ImpactEffects* pack = instance.get();
    return pack == nullptr ? nullptr : pack->Place(KindFor(surface, creature), point, normal);
}

GameObject* ImpactEffects::Place(Kind kind, const Vector3& point, const Vector3& normal) {
    const GameObject* original = kind == Kind::Sparks ? Sparks.get() : kind == Kind::Splash ? Splash.get() : Dust.get();
    if (original == nullptr) return nullptr;
    // A normal shorter than about 0.0001 gives no usable direction, so the effect keeps the
    // identity rotation.
    const Quaternion facing = normal.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(normal) : Quaternion::identity();
    GameObject* copy = nullptr;
    // With a weapon system present, it spawns the copy and receives the lifetime; otherwise the
    // copy is switched on and its destruction scheduled here.
    if (WeaponSystem* system = WeaponSystem::instance.get()) {
        copy = system->Spawn(*original, point, facing, LifeTime);
    } else {
        copy = world().Instantiate(*original, point, facing);
        if (copy != nullptr) {
            copy->SetActive(true);
            world().Destroy(copy, LifeTime);
        }
    }
    if (copy != nullptr) ++spawned_;
    return copy;
}

}  // namespace ff
