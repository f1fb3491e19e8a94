#pragma once

#include "engine/core/Engine.h"
#include "game/play/DeathCounter.h"

namespace ff::game {

class EnemyHealth;

// Tells a level's kill counter, once, that the creature on its object died (whatever killed
// it: the gun's hits reach CheckHealth, which knows no counter).
class DeathReport : public Behaviour {
    FF_CLASS(DeathReport, Behaviour)
public:
    Ref<DeathCounter> Counter{"DeathReport.Counter"};

    void Start() override;
    void Update() override;

    [[nodiscard]] bool reported() const { return reported_; }

private:
    EnemyHealth* health_ = nullptr;
    bool reported_ = false;
};

}  // namespace ff::game
