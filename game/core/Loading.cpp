/*
 * Claims the shared instance at start and runs each load request as a coroutine on this object; a
 * second request does not cancel the first.
 */
#include "game/core/Loading.h"

#include "game/core/LoadingScreen.h"

namespace ff::game {

FF_REGISTER(Loading) {
    t.FF_FIELD(LoadingObj).FF_FIELD(LoadingTitile).FF_FIELD(LoadingAd);
}

void Loading::Start() {
    instance.Claim(*this);
}

void Loading::LoadingScreen(int SceneNum, float TimeToLoad) {
    StartCoroutine(LoadingWait(SceneNum, TimeToLoad));
}

Routine Loading::LoadingWait(int SceneNum, float TimeToLoad) {
    return LoadingWaitRoutine(*this, LoadingObj, LoadingTitile, LoadingAd, SceneNum, TimeToLoad, false);
}

}  // namespace ff::game
