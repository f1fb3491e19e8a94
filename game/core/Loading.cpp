#include "game/core/Loading.h"

#include "game/core/LoadingScreen.h"

namespace ff::game {

FF_REGISTER(Loading) {
    t.Field("LoadingObj", &Loading::LoadingObj)
        .Field("LoadingTitile", &Loading::LoadingTitile)
        .Field("LoadingAd", &Loading::LoadingAd);
}

void Loading::Start() {
    instance = this;
}

void Loading::LoadingScreen(int SceneNum, float TimeToLoad) {
    StartCoroutine(LoadingWait(SceneNum, TimeToLoad));
}

Routine Loading::LoadingWait(int SceneNum, float TimeToLoad) {
    return LoadingWaitRoutine(*this, LoadingObj, LoadingTitile, LoadingAd, SceneNum, TimeToLoad, false);
}

}  // namespace ff::game
