/*
 * Start and Reach both end in Show, which sends the child count and Reached to the gameManager, so
 * the display begins from the scene's value.
 */
#include "game/play/CheckPointTrail.h"

#include "game/play/gameManager.h"

namespace ff::game {

FF_REGISTER(CheckPointTrail) {
    t.FF_FIELD(Reached).FF_OP(Reach);
}

void CheckPointTrail::Start() {
    Show();
}

void CheckPointTrail::Reach() {
    ++Reached;
    Show();
}

void CheckPointTrail::Show() {
    gameManager::instance->OnCheckPoint(transform().childCount(), Reached);
}

}  // namespace ff::game
