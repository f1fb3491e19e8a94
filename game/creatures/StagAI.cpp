#include "game/creatures/StagAI.h"

#include "engine/render/Camera.h"

namespace ff::game {

FF_REGISTER(StagAI) { t.FF_FIELD(Agent).FF_FIELD(Player).FF_FIELD(AnimObj).FF_FIELD(ScaryScrem); }

void StagAI::Start() {
    if (AnimObj) AnimObj->Play("Scary Idle");
}

void StagAI::SetTarget(const Transform& goal) {
    // Where the camera is now, not where it will be: the creature walks at a fixed point.
    if (Agent) Agent->SetDestination(goal.position());
    HasTarget = true;
    if (ScaryScrem) ScaryScrem->Play();
    App::Vibrate();
    if (AnimObj) AnimObj->Play("Scaary Walk");
}

void StagAI::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (Camera* camera = Camera::main()) SetTarget(camera->transform());
}

void StagAI::FixedUpdate() {
    if (!HasTarget || !AnimObj || !Agent) return;
    GameObject& model = AnimObj->gameObject();
    if (model.activeInHierarchy() && Agent->remainingDistance() <= Agent->stoppingDistance) model.SetActive(false);
}

}  // namespace ff::game
