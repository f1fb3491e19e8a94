/*
 * Fires projectiles from a row of muzzles, keeps an optional target lock and reports ammunition to
 * the HUD. FixedUpdate casts the aim ray and leaves AimPoint and AimObject; in Update, LockOn
 * turns AimObject or the nearest candidate into the target, which Shoot hands to the Damage
 * components of its projectiles. LateUpdate draws the marks from the same state. Shoot is called
 * from outside as often as the caller likes, and its own checks decide whether a call fires.
 */
#include "game/weapons/WeaponLauncher.h"

#include <algorithm>
#include <limits>

#include "addons/haptics/Haptics.h"
#include "addons/weaponkit/CameraShake.h"
#include "addons/weaponkit/Damage.h"
#include "addons/weaponkit/WeaponSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ScreenOverlay.h"
#include "game/core/PrefKeys.h"
#include "game/play/gameManager.h"
#include "game/weapons/ShootController.h"

namespace ff::game {

FF_REGISTER(WeaponLauncher) {
    t.FF_FIELD(IfUnlimitedBulletsGiven)
        .FF_FIELD(OnActive)
        .FF_FIELD(reloadCounter)
        .FF_FIELD(Seeker)
        .FF_FIELD(OnScreenAiming)
        .FF_FIELD(AimDirection)
        .FF_FIELD(MaxAimRange)
        .FF_FIELD(SnapCrosshair)
        .FF_FIELD(MissileOuter)
        .FF_FIELD(Missile)
        .FF_FIELD(FireRate)
        .FF_FIELD(Spread)
        .FF_FIELD(ForceShoot)
        .FF_FIELD(NumBullet)
        .FF_FIELD(Ammo)
        .FF_FIELD(AmmoMax)
        .FF_FIELD(InfinityAmmo)
        .FF_FIELD(ReloadTime)
        .FF_FIELD(ShowHUD)
        .FF_FIELD(ShowCrosshair)
        .FF_FIELD(CrosshairTexture)
        .FF_FIELD(TargetLockOnTexture)
        .FF_FIELD(TargetLockedTexture)
        .FF_FIELD(DistanceLock)
        .FF_FIELD(TimeToLock)
        .FF_FIELD(Shell)
        .FF_FIELD(ShellLifeTime)
        .FF_FIELD(ShellOuter)
        .FF_FIELD(ShellOutForce)
        .FF_FIELD(Muzzle)
        .FF_FIELD(MuzzleLifeTime)
        .FF_FIELD(ShakeForce)
        .FF_FIELD(SoundGun)
        .FF_FIELD(SoundReloading)
        .FF_FIELD(SoundReloaded)
        .FF_FIELD(ReadyGun)
        .FF_FIELD(timetolockcount)
        .FF_FIELD(nextFireTime)
        .FF_FIELD(target)
        .FF_FIELD(torqueTemp)
        .FF_FIELD(reloadTimeTemp)
        .FF_FIELD(audioSource)
        .FF_FIELD(Reloading)
        .FF_FIELD(ReloadingProcess)
        .FF_FIELD(CrosshairObject)
        .FF_FIELD(crosshair)
        .FF_FIELD(Icon)
        .FF_FIELD(AimPoint)
        .FF_FIELD(AimObject)
        .FF_FIELD(CurrentCamera)
        .FF_FIELD(crosshairPos)
        .FF_FIELD(IsReloadingAnim)
        .FF_FIELD(currentOuter)
        .FF_OP(Shoot)
        .FF_OP(Unlock);
}

namespace {

// The direction to `object` and its distance from `from`.
float DirectionTo(const Vector3& from, const GameObject& object, Vector3& direction) {
    const Vector3 offset = object.transform().position() - from;
    direction = offset.normalized();
    return offset.magnitude();
}

}  // namespace

void WeaponLauncher::Start() {
    if (ShootController::instance) {
        ShootController& controller = *ShootController::instance;
        // The HUD can ask for shots only once it holds this reference. The gauge's maximum is set
        // before its value, so that the full magazine fits its range.
        controller.weaponScript = this;
        if (Slider* gauge = controller.RemainingBattery.get()) {
            gauge->maxValue = static_cast<float>(AmmoMax);
            gauge->SetValue(static_cast<float>(AmmoMax));
        }
    }
    // Falls back to the top of this hierarchy, which gives the aim ray a tag to ignore and the
    // projectiles a carrier whose velocity they can take.
    if (!Owner) Owner = &transform().root().gameObject();
    if (!audioSource) {
        // An added source is not kept, as before: this run plays no shot sounds.
        if (AudioSource* own = GetComponent<AudioSource>()) {
            audioSource = own;
        } else {
            gameObject().AddComponent<AudioSource>();
        }
    }
    if (const GameObject* mark = CrosshairObject.get())
        crosshair = world().Instantiate(*mark, transform().position(), mark->transform().rotation());
    if (!WeaponSystem::instance)
        Debug::LogWarning("WeaponLauncher: place a WeaponSystem object in the scene (its pool and target finder)");
    // A grant already stored when the level starts fills the magazine here, ahead of the first
    // Update.
    WatchUnlimitedBullets();
}

void WeaponLauncher::WatchUnlimitedBullets() {
    // A rewarded continue: the magazine is full again and stays so for the rest of the level.
    if (!unlimitedGranted_ && Prefs::GetInt(keys::InfiniteBullets) == 1) {
        // The latch limits the refill to once; without it the magazine would be filled again on
        // every frame the preference stays 1.
        unlimitedGranted_ = true;
        Ammo = AmmoMax;
    }
    // Endless never reads as empty.
    if (endless() && Ammo < 1) Ammo = std::max(AmmoMax, 1);
}

void WeaponLauncher::Update() {
    // Retried each frame while empty, so a camera that appears after the launcher is still found.
    if (!CurrentCamera) CurrentCamera = Camera::main() != nullptr ? Camera::main() : Camera::current();
    WatchUnlimitedBullets();
    if (OnActive && !IfUnlimitedBulletsGiven) {
        Spin();
        // Locking comes before the check below, so a target taken in this frame must pass range
        // and cone at once.
        if (Seeker) LockOn();
        if (GameObject* locked = target.get()) {
            Vector3 direction;
            const float distance = DirectionTo(transform().position(), *locked, direction);
            // The dot product of two unit vectors is the cosine of the angle between them: an
            // AimDirection of 0.8 keeps the lock within about 37 degrees of forward.
            if (distance > DistanceLock || Vector3::Dot(direction, transform().forward()) <= AimDirection) Unlock();
        }
        Magazine();
    }
    if (IfUnlimitedBulletsGiven && Ammo == 0 && !endless() && gameManager::instance)
        gameManager::instance->OnLevelFail();
    // Reported after the magazine step, so a reload that finishes in this frame already shows. A
    // count of 0 fails the level through the HUD.
    if (ShootController::instance) ShootController::instance->SetBulletCounter(AmmoMax, Ammo);
}

void WeaponLauncher::Spin() {
    const float dt = Time::deltaTime();
    if (GameObject* spun = TorqueObject.get()) spun->transform().Rotate(torqueTemp * dt);
    // The spin dies away by a share of itself each frame: with a 0.02 s frame 100 becomes 98. The
    // clamp makes a frame of 1 s or longer land on zero and not beyond it.
    torqueTemp = Vector3::Lerp(torqueTemp, Vector3::zero, std::clamp(dt, 0.0f, 1.0f));
}

void WeaponLauncher::LockOn() {
    const Vector3 from = transform().position();
    const Vector3 forward = transform().forward();
    const float now = Time::time();
    // The delay counts from the last Unlock, not from when a candidate came into view: after an
    // unlock at 10 s with a TimeToLock of 2, nothing is taken until past 12 s.
    const bool lockTime = now > timetolockcount + TimeToLock;
    // Each tag may overwrite the target, so when several tags have a match the last one in
    // TargetTag wins.
    for (const std::string& tag : TargetTag) {
        // An aimed object with this tag replaces the search for it, even when it is too far away
        // or the delay is still running. It needs only the range here, not the cone.
        if (GameObject* aimed = AimObject.get(); aimed != nullptr && aimed->CompareTag(tag)) {
            Vector3 direction;
            if (DirectionTo(from, *aimed, direction) < DistanceLock && lockTime) target = aimed;
            continue;
        }
        if (!WeaponSystem::instance) continue;
        GameObject* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (GameObject* candidate : WeaponSystem::instance->FindTargets(tag)) {
            Vector3 direction;
            const float distance = DirectionTo(from, *candidate, direction);
            // Equal distances are skipped as well, so the first candidate found keeps its place.
            if (Vector3::Dot(direction, forward) < AimDirection || distance >= DistanceLock || distance >= best)
                continue;
            nearest = candidate;
            best = distance;
        }
        if (nearest != nullptr && lockTime) target = nearest;
    }
}

void WeaponLauncher::Magazine() {
    // Progress is the elapsed share of ReloadTime: 1.5 s into 3 s gives 0.5. A ReloadTime of 0
    // counts as done at once, which avoids the division.
    if (Reloading) {
        // Never entered by this game; kept working for a scene that sets it.
        ReloadingProcess = ReloadTime > 0 ? (Time::time() - reloadTimeTemp) / ReloadTime : 1;
        if (ReloadingProcess >= 1) {
            Reloading = false;
            Ammo = AmmoMax;
            PlaySound(SoundReloaded);
        }
        return;
    }
    if (Ammo > 0) return;
    // Runs on each frame the magazine stays empty, so an empty launcher drops its target and keeps
    // restarting the lock delay.
    Unlock();
    reloadTimeTemp = Time::time();
    PlaySound(SoundReloading);
}

void WeaponLauncher::Unlock() {
    // Restarting the clock keeps LockOn from taking the same target straight back when TimeToLock
    // is above zero.
    timetolockcount = Time::time();
    target = nullptr;
}

void WeaponLauncher::FixedUpdate() {
    if (!OnActive) return;
    // The forward ray stands when on-screen aiming is off or there is no camera yet.
    Ray ray{transform().position(), transform().forward()};
    Camera* camera = CurrentCamera.get();
    if (OnScreenAiming && camera != nullptr) ray = camera->ScreenPointToRay(Input::mousePosition());
    const auto range = static_cast<float>(MaxAimRange);
    RaycastHit hit;
    const GameObject* owner = Owner.get();
    // A hit that carries the owner's tag falls through to the miss case below, so the gun does not
    // aim at its own carrier.
    if (Physics::Raycast(ray, hit, range) && hit.gameObject() != nullptr &&
        (owner == nullptr || !hit.gameObject()->CompareTag(owner->tag()))) {
        // With SnapCrosshair off, an accepted hit leaves the previous aim point and object as they
        // are.
        if (SnapCrosshair) {
            AimPoint = hit.point;
            AimObject = hit.gameObject();
        }
        return;
    }
    AimPoint = ray.origin + ray.direction.normalized() * range;
    AimObject = nullptr;
}

void WeaponLauncher::LateUpdate() {
    // Mark uses CurrentCamera without a check, so this test has to come before any call to it.
    if (!OnActive || CurrentCamera.get() == nullptr) return;
    if (Seeker && ShowHUD) {
        // Every candidate the lock-on could take within the cone and range, and the one held.
        const Vector3 from = transform().position();
        const Vector3 forward = transform().forward();
        GameObject* locked = target.get();
        if (WeaponSystem::instance && TargetLockOnTexture) {
            for (const std::string& tag : TargetTag) {
                for (GameObject* candidate : WeaponSystem::instance->FindTargets(tag)) {
                    // The held target gets its own mark below; skipping it here avoids two marks
                    // on one spot.
                    if (candidate == locked) continue;
                    Vector3 direction;
                    const float distance = DirectionTo(from, *candidate, direction);
                    if (distance < DistanceLock && Vector3::Dot(direction, forward) >= AimDirection)
                        Mark(TargetLockOnTexture.get(), candidate->transform().position());
                }
            }
        }
        if (locked != nullptr) Mark(TargetLockedTexture.get(), locked->transform().position());
    }
    if (ShowCrosshair) {
        crosshairPos = CurrentCamera->WorldToScreenPoint(AimPoint);
        Mark(CrosshairTexture.get(), AimPoint);
    }
}

void WeaponLauncher::Mark(Texture* texture, const Vector3& world, const Color& tint) {
    if (texture == nullptr) return;
    const Vector3 at = CurrentCamera->WorldToScreenPoint(world);
    // The z value is the depth in front of the camera; a point behind it would still project onto
    // the screen. The negated form also refuses a NaN depth.
    if (!(at.z > 0)) return;
    const auto w = static_cast<float>(texture->width);
    const auto h = static_cast<float>(texture->height);
    // Centres the texture on the point: 64 by 32 pixels at (400, 300) start at (368, 284).
    Overlay::DrawTexture({at.x - w / 2, at.y - h / 2, w, h}, texture, tint);
}

void WeaponLauncher::Shoot() {
    if (!endless() && Ammo < 1) return;
    if (IsReloadingAnim) return;
    const float now = Time::time();
    // The interval enters here and again at the end of the shot: with a FireRate of 0.1, a shot at
    // 5.0 leaves nextFireTime at 5.1, and the next one must come after 5.2.
    if (now <= nextFireTime + FireRate) return;

    CameraShake::Shake(ShakeForce, transform().position());
    if (Prefs::GetInt(keys::Vibration) == 1) Haptics::Emphasis(0.4f, 0);
    nextFireTime = now;
    // Set and not added, so rapid fire cannot build the spin up; Spin lets it fade from here.
    torqueTemp = TorqueSpeedAxis;
    if (!endless()) --Ammo;

    Transform* spawn = &transform();
    if (!MissileOuter.empty()) {
        // The index can come from the scene, so it is clamped before use: 5 with 3 muzzles becomes
        // 2, and the step after the shot wraps that to 0.
        currentOuter = std::clamp(currentOuter, 0, static_cast<int>(MissileOuter.size()) - 1);
        if (Transform* outer = MissileOuter[static_cast<std::size_t>(currentOuter)].get()) spawn = outer;
        currentOuter = (currentOuter + 1) % static_cast<int>(MissileOuter.size());
    }
    const Vector3 position = spawn->position();
    const Quaternion rotation = spawn->rotation();

    if (const GameObject* muzzle = Muzzle.get()) {
        if (GameObject* flash = Place(*muzzle, position, rotation, MuzzleLifeTime)) {
            Transform* parent = &transform();
            if (!MissileOuter.empty())
                if (Transform* next = MissileOuter[static_cast<std::size_t>(currentOuter)].get()) parent = next;
            // True keeps the flash where it was placed in the world while it follows its parent.
            flash->transform().SetParent(parent, true);
        }
    }
    if (Missile) {
        // All projectiles of one shot leave from the same point and together cost a single round.
        for (int i = 0; i < NumBullet; ++i) LaunchProjectile(position);
    }
    EjectShell();
    // An empty list must be ruled out first, since the random index is drawn from its size.
    if (!SoundGun.empty() && audioSource) {
        PlaySound(SoundGun[static_cast<std::size_t>(Rand::Range(0, static_cast<int>(SoundGun.size())))]);
    }
    nextFireTime += FireRate;
}

GameObject* WeaponLauncher::Place(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                  float lifetime) {
    // The weapon system's spawner is preferred and a plain copy is the fallback. In that fallback
    // a lifetime of 0 means no timed removal, which is what projectiles ask for.
    if (WeaponSystem* system = WeaponSystem::instance.get()) return system->Spawn(original, position, rotation, lifetime);
    GameObject* copy = world().Instantiate(original, position, rotation);
    if (copy == nullptr) return nullptr;
    copy->SetActive(true);
    if (lifetime > 0) world().Destroy(copy, lifetime);
    return copy;
}

void WeaponLauncher::LaunchProjectile(const Vector3& position) {
    const Vector3 offset(Rand::Range(-Spread, Spread), Rand::Range(-Spread, Spread), Rand::Range(-Spread, Spread));
    // The offset is divided by 100, so a Spread of 5 shifts each axis by at most 0.05, roughly 3
    // degrees to one side.
    const Vector3 direction = transform().forward() + offset / 100.0f;
    GameObject* shot = Place(*Missile, position, Quaternion::LookRotation(direction), 0);
    if (shot == nullptr) return;
    // The shot gets the lock as it stands at launch; a later change of target is not passed on
    // from here.
    Damage::ForEachIn(*shot, [this](Damage& damage) {
        damage.Owner = Owner;
        damage.Target = target;
        damage.TargetTag = TargetTag;
        damage.IgnoreTag = IgnoreTag;
    });
    if (RigidbodyProjectile) {
        if (Rigidbody* body = shot->GetComponent<Rigidbody>()) {
            // The carrier's velocity is set before the push, so a shot from a moving owner adds
            // its own speed on top.
            if (const GameObject* owner = Owner.get())
                if (const Rigidbody* carrier = owner->GetComponent<Rigidbody>()) body->velocity = carrier->velocity;
            body->AddForce(direction * ForceShoot);
        }
    }
    shot->transform().SetForward(direction);
}

void WeaponLauncher::EjectShell() {
    const GameObject* shell = Shell.get();
    if (shell == nullptr || ShellOuter.empty()) return;
    Transform* point = ShellOuter[static_cast<std::size_t>(Rand::Range(0, static_cast<int>(ShellOuter.size())))].get();
    if (point == nullptr) return;
    const Quaternion spin = Quaternion::Euler(Rand::Range(0.0f, 360.0f), Rand::Range(0.0f, 360.0f), Rand::Range(0.0f, 360.0f));
    GameObject* copy = Place(*shell, point->position(), spin, ShellLifeTime);
    if (copy == nullptr) return;
    // The push follows the ejection point's forward, so the random rotation changes only how the
    // shell lies, not where it is thrown.
    if (Rigidbody* body = copy->GetComponent<Rigidbody>()) body->AddForce(point->forward() * static_cast<float>(ShellOutForce));
}

void WeaponLauncher::PlaySound(const Ref<AudioClip>& clip) {
    // Unset clips and a missing source stay silent, so callers need not check their optional
    // sounds. One-shots can overlap, so a new shot does not cut off the last one's sound.
    if (AudioSource* source = audioSource.get(); source != nullptr && clip) source->PlayOneShot(clip.get());
}

}  // namespace ff::game
