#pragma once

#include <string>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

// The loading screen every screen that moves on through one shares: the panel, its title,
// an interstitial offer and the load itself. Each owner keeps its own fields (the panel is
// "LoadingObj" on Loading, "Loading" on the level managers) and hands them in.
namespace ff::game {

// A scene by name (aliases included) or by build index.
using SceneTarget = std::variant<std::string, int>;

// With carrier data or a local network the title shows the ad title at its own size;
// offline it keeps what the scene gave it.
void SetLoadingText(Image& title, const Ref<Sprite>& loadingAd);

// Shows the panel, waits 2 s, offers an interstitial (when asked and the ad hub is there),
// waits `timeToLoad` s and loads `target`; all in scaled game time. Start it on `owner`: the
// routine ends with it.
Routine LoadingWaitRoutine(Behaviour& owner, Ref<GameObject> panel, Ref<Image> title, Ref<Sprite> loadingAd,
                           SceneTarget target, float timeToLoad, bool offerInterstitial);

}  // namespace ff::game
