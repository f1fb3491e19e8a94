#pragma once

#include <vector>

#include "addons/weaponkit/WeaponBase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace ff::game {

// The gun's launcher: fires pooled projectiles with spread and force, a muzzle flash and a
// shell, shakes the camera, plays a shot sound and a haptic pulse, and reports its bullets to
// the gun-play controller every frame. It never refills: the magazine's last bullet ends the
// level. With the endless setting, or once unlimited bullets are granted in the level, shots
// cost nothing.
class WeaponLauncher : public WeaponBase {
    FF_CLASS(WeaponLauncher, WeaponBase)
public:
    bool IfUnlimitedBulletsGiven = false;  // the out-of-bullets fail flag
    bool OnActive = false;
    int reloadCounter = 0;
    bool Seeker = false;
    bool OnScreenAiming = false;
    float AimDirection = 0.8f;
    int MaxAimRange = 10000;
    bool SnapCrosshair = true;
    std::vector<Ref<Transform>> MissileOuter;
    Ref<GameObject> Missile;
    float FireRate = 0.1f;
    float Spread = 1;
    float ForceShoot = 8000;
    int NumBullet = 1;
    int Ammo = 10;
    int AmmoMax = 10;
    bool InfinityAmmo = false;
    float ReloadTime = 1;
    bool ShowHUD = true;
    bool ShowCrosshair = true;
    Ref<Texture> CrosshairTexture;
    Ref<Texture> TargetLockOnTexture;
    Ref<Texture> TargetLockedTexture;
    float DistanceLock = 200;
    float TimeToLock = 2;
    Ref<GameObject> Shell;
    float ShellLifeTime = 4;
    std::vector<Ref<Transform>> ShellOuter;
    int ShellOutForce = 300;
    Ref<GameObject> Muzzle;
    float MuzzleLifeTime = 2;
    Vector3 ShakeForce = Vector3(0, 1, 0);
    std::vector<Ref<AudioClip>> SoundGun;
    Ref<AudioClip> SoundReloading;
    Ref<AudioClip> SoundReloaded;
    Ref<AudioClip> ReadyGun;
    float timetolockcount = 0;
    float nextFireTime = 0;
    Ref<GameObject> target;
    Vector3 torqueTemp = Vector3::zero;
    float reloadTimeTemp = 0;
    Ref<AudioSource> audioSource;
    bool Reloading = false;
    float ReloadingProcess = 0;
    Ref<GameObject> CrosshairObject;
    Ref<GameObject> crosshair;
    Ref<Texture> Icon;
    Vector3 AimPoint = Vector3::zero;
    Ref<GameObject> AimObject;
    Ref<Camera> CurrentCamera;
    Vector3 crosshairPos = Vector3::zero;
    bool IsReloadingAnim = false;
    int currentOuter = 0;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // The interface pass: the lock-on marks and the crosshair, over the cameras' picture.
    void LateUpdate() override;

    void Shoot();
    void Unlock();

    void SetWeaponActive(bool active) override { OnActive = active; }

    // Shots cost nothing: the endless setting, or unlimited bullets granted in this level.
    [[nodiscard]] bool endless() const { return InfinityAmmo || unlimitedGranted_; }

private:
    void Spin();
    // `texture` centred on the screen point of `world` (nothing when it lies behind the camera).
    void Mark(Texture* texture, const Vector3& world, const Color& tint = Color::white);
    void LockOn();
    void Magazine();
    void WatchUnlimitedBullets();
    // A copy of `original` at the pose, from the pool when there is one, else a new copy
    // removed after `lifetime` seconds (0: left to the copy itself).
    GameObject* Place(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                      float lifetime);
    void LaunchProjectile(const Vector3& position);
    void EjectShell();
    void PlaySound(const Ref<AudioClip>& clip);

    bool unlimitedGranted_ = false;
};

}  // namespace ff::game
