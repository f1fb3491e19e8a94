/*
 * Splits loading from showing: Start requests the app-open ad early, so the registered
 * ShowOpenAppAd operation can find one ready.
 */
#include "game/ads/OpenAppDemoScript.h"

#include "addons/ads_primary/MobAppOpenManager.h"

namespace ff::game {

FF_REGISTER(OpenAppDemoScript) {
    t.FF_OP(ShowOpenAppAd);
}

void OpenAppDemoScript::Start() {
    mobads::MobAppOpenManager::Of(world()).LoadAd();
}

void OpenAppDemoScript::ShowOpenAppAd() {
    mobads::MobAppOpenManager::Of(world()).ShowAdIfAvailable();
}

}  // namespace ff::game
