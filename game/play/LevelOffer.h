#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// The rewarded-video offer of a level screen: the fail dialog's watch-video button opens a
// question, yes asks the ad hub for a video (or, offline, says there is no connection), and
// the hub's success callback continues the failed level. The game stands still (time scale 0)
// while the question or the no-connection notice is open. `M` is the level manager; it names
// the offer's dialogs alike, says in its kRules where the screens differ, and gives back in
// ContinueAfterReward() what its level needs to play on.
template <class M>
struct LevelOffer {
    static void WatchVideo(M& m);
    static void WatchVideo_yes(M& m);
    static void WatchVideo_No(M& m);
    static void RewardSuccessfull(M& m);
    static void RewardFailed(M& m);
    static void Ok_CheckInternet(M& m);
    // The level plays on: the fail and revive dialogs close, the HUD and the reward notice show,
    // the watch-video button is hidden for a frame. A dialog the scene left out is logged and
    // skipped, so the reward the player watched a video for is never lost half-way.
    static void AdReward(M& m);
};

}  // namespace ff::game
