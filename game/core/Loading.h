#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace ff::game {

// The loading screen of the store scenes: moves on to a scene by build index behind the
// shared loading panel, without an interstitial.
class Loading : public Behaviour {
    FF_CLASS(Loading, Behaviour)
public:
    Ref<GameObject> LoadingObj;
    Ref<Image> LoadingTitile;
    Ref<Sprite> LoadingAd;
    // The last one to start.
    static inline Singleton<Loading, kAlwaysOverwrite> instance{"Loading::instance"};

    void LoadingScreen(int SceneNum, float TimeToLoad);

    void Start() override;

private:
    Routine LoadingWait(int SceneNum, float TimeToLoad);
};

}  // namespace ff::game
