#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace ff::game {

// Counts kills against the enemies of a level and completes it on the last one. The counter
// text reads total first: "4/1" is one kill of four.
class DeathCounter : public Behaviour {
    FF_CLASS(DeathCounter, Behaviour)
public:
    Ref<GameObject> EnemiesContainer;
    int TotalEnemies = 0;      // the container's child count, taken before the first frame
    int RemainingEnemies = 0;  // despite the name: the kills so far
    Ref<Text> EnemiesText;
    Ref<GameObject> CounterHud;

    void Start() override;

    void OnDeathCount();
    void EnemiesTextShown();
};

}  // namespace ff::game
