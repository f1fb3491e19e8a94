/*
 * Start takes the total and shows the counter; after that each kill comes in through OnDeathCount,
 * which raises the count, compares it with the total and rewrites the text.
 */
#include "game/play/DeathCounter.h"

#include <string>

#include "game/play/gameManager.h"

namespace ff::game {

FF_REGISTER(DeathCounter) {
    t.FF_FIELD(EnemiesContainer)
        .FF_FIELD(TotalEnemies)
        .FF_FIELD(RemainingEnemies)
        .FF_FIELD(EnemiesText)
        .FF_FIELD(CounterHud)
        .FF_OP(OnDeathCount)
        .FF_OP(EnemiesTextShown);
}

void DeathCounter::Start() {
    TotalEnemies = EnemiesContainer->transform().childCount();
    EnemiesTextShown();
    CounterHud->SetActive(true);
}

void DeathCounter::OnDeathCount() {
    ++RemainingEnemies;
    // Equality, not "at least", so kills past the total do not complete the level again: with 4
    // enemies the fourth kill does it and a fifth does not.
    if (RemainingEnemies == TotalEnemies) gameManager::instance->OnLevelComplete();
    EnemiesTextShown();
}

void DeathCounter::EnemiesTextShown() {
    EnemiesText->text = std::to_string(TotalEnemies) + "/" + std::to_string(RemainingEnemies);
}

}  // namespace ff::game
