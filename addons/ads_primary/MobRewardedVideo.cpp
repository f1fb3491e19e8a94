/*
 * Starts loads and shows of a rewarded video through the full-screen base class and turns the way
 * it ended into signals.
 */
#include "addons/ads_primary/MobRewardedVideo.h"

namespace ff::mobads {

FF_REGISTER(MobRewardedVideo) {}

void MobRewardedVideo::LoadAd(const AdRequest& /*request*/) {
    BeginLoad();
}

void MobRewardedVideo::Show() {
    Present({.format = "Rewarded video",
             .headline = "Watch to the end for your reward",
             .background = {0.10f, 0.26f, 0.18f, 1},
             .seconds = kSeconds,
             .rewarded = true});
}

// Both endings emit closed, and it comes after earnedReward, so a handler of closed can already
// know whether the reward was earned.
void MobRewardedVideo::Ended(ads::AdEnd how) {
    if (how == ads::AdEnd::Completed) earnedReward.Emit(Reward{});
    closed.Emit();
}

}  // namespace ff::mobads
