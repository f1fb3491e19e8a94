#include "game/creatures/Enemy.h"

#include "engine/physics/Physics.h"
#include "game/creatures/CreatureDeath.h"
#include "game/play/EnemyHealth.h"

namespace ff::game {

FF_REGISTER(Enemy) {
    t.FF_FIELD(GravityMult)
        .FF_FIELD(AnimationObject)
        .FF_FIELD(Speed)
        .FF_FIELD(walkSpeed)
        .FF_FIELD(RunSpeed)
        .FF_FIELD(PatolDistance)
        .FF_FIELD(AiDelayMax)
        .FF_FIELD(AiDelayMin)
        .FF_FIELD(targetPosition)
        .FF_FIELD(Idle)
        .FF_FIELD(Walk)
        .FF_FIELD(Run)
        .FF_FIELD(minPositionX)
        .FF_FIELD(maxPostionX)
        .FF_FIELD(minPositionZ)
        .FF_FIELD(maxPositionZ)
        .FF_FIELD(state)
        .FF_FIELD(DistanceToGround)
        .FF_OP(PlaySound);
}

void Enemy::Start() {
    if (!AnimationObject) AnimationObject = GetComponent<Animation>();
    characterController = GetComponent<CharacterController>();
    health_ = GetComponent<EnemyHealth>();
    if (AnimationObject) AnimationObject->PlayQueued(Idle);
    startPosition = transform().position();
}

void Enemy::Update() {
    if (StoppedByDeath()) return;
    const float dt = Time::deltaTime();
    // 1. Thinking: the decision frame itself does not count down.
    if (timethink > 0) {
        timethink -= dt;
    } else {
        Decide();
    }
    // 2. At most one ray, and only when the controller has no ground contact of its own.
    isGrounded = GroundChecking();
    // 3. Every heading is horizontal.
    targetPosition.y = transform().position().y;
    Turn(dt);
    Mood(dt);
    // 6. The vertical part is scaled by Speed too, as the creatures were tuned with it.
    moveDirection.y = fallvelocity;
    if (characterController != nullptr && characterController->enabled()) {
        characterController->Move(Vector3(moveDirection.x * Speed * dt, fallvelocity * Speed * dt,
                                          moveDirection.z * Speed * dt));
    }
    // 7. Never reset on landing: the creature keeps pressing into the ground.
    if (!isGrounded) fallvelocity += GravityMult * kGravity * dt;
}

void Enemy::Decide() {
    targetX = Rand::Range(startPosition.x + minPositionX, startPosition.x + maxPostionX);
    targetZ = Rand::Range(startPosition.z + minPositionZ, startPosition.z + maxPositionZ);
    targetPosition = Vector3(targetX, 0, targetZ);
    timethink = Rand::Range(AiDelayMin, AiDelayMax);
    state = Rand::Range(0, 3);
}

void Enemy::Turn(float dt) {
    Transform& self = transform();
    const Vector3 toTarget = targetPosition - self.position();
    if (toTarget.sqrMagnitude() < 1e-12f) return;  // at the point: no heading to turn to
    const float wantedYaw = Quaternion::LookRotation(toTarget.normalized()).eulerAngles().y;
    const Vector3 current = self.eulerAngles();
    // Raw angle numbers, no wrapping: 350 towards 10 goes the long way round, through 180.
    const float t = math::Clamp01(dt);
    self.SetEulerAngles(Vector3(current.x, current.y + (wantedYaw - current.y) * t, current.z));
}

void Enemy::Mood(float dt) {
    switch (state) {
        case 0: Steer(Walk, walkSpeed, dt); break;
        case 2: Steer(Run, RunSpeed, dt); break;
        case 1:
            if (AnimationObject) AnimationObject->CrossFade(Idle, kFadeLength);
            moveDirection = Vector3(0, 0, 0);
            break;
        default: break;  // an unknown mood keeps the last motion
    }
}

void Enemy::Steer(const std::string& clip, float speed, float dt) {
    if (AnimationObject) AnimationObject->CrossFade(clip, kFadeLength);
    direction = (targetPosition - transform().position()).normalized();
    const float t = math::Clamp01(dt * Slip);
    moveDirection = moveDirection + (direction - moveDirection) * t;
    Speed = speed;
}

bool Enemy::GroundChecking() {
    Collider* body = GetComponent<Collider>();
    if (body == nullptr) return false;
    if (characterController != nullptr && characterController->isGrounded()) return true;
    return Physics::Raycast(body->bounds().center, Vector3::down, DistanceToGround + 0.1f);
}

void Enemy::OnCollisionEnter(const Collision& collision) {
    if (StoppedByDeath() || IsGround(collision)) return;
    // Absolute coordinates near the rectangle's bounds, not around the start: the creature
    // heads off somewhere else than into what it met.
    targetPosition = Vector3(Rand::Range(minPositionX, maxPostionX) + static_cast<float>(Rand::Range(2, 5)), 0,
                             Rand::Range(minPositionZ, maxPositionZ) + static_cast<float>(Rand::Range(2, 5)));
    timethink = Rand::Range(AiDelayMin, AiDelayMax);
    state = Rand::Range(0, 3);
}

bool Enemy::IsGround(const Collision& collision) {
    // The controller reports the ground it walks on as a collision when it lands; that is not
    // something met on the way, and re-planning on it would send every creature off on landing.
    if (collision.contacts.empty()) return false;
    for (const ContactPoint& contact : collision.contacts) {
        if (contact.normal.y < kGroundNormalY) return false;
    }
    return true;
}

Routine Enemy::PlaySound() {
    for (;;) {
        co_await Wait(static_cast<float>(Rand::Range(1, 50)));
        if (sound) sound->Play();
    }
}

bool Enemy::StoppedByDeath() {
    if (health_ == nullptr || !health_->isDead) return false;
    StopDeadCreature(gameObject());
    return true;
}

}  // namespace ff::game
