#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "game/ads/AdCallback.h"

namespace ff {
class World;
}

namespace ff::game {

// The screens that offer a rewarded video, in the order the hand-over to the second network
// looks for them. They are found by class name through the world, so the ads need none of
// them built in, and each screen's RewardSuccessfull and RewardFailed operations are what
// the reward reaches. A screen that says "no video" in a way of its own has a
// RewardNotAvailable operation; the others hear that as a failure.
inline constexpr std::array<const char*, 4> kRewardScreens{"gameManager", "WolfSelection", "SaberLightSelection",
                                                           "SaberGameManager"};

struct RewardScreen {
    std::string className;
    AdCallback success;  // RewardSuccessfull of that screen; nothing once it has gone
    AdCallback fail;     // RewardFailed
    AdCallback unavailable;  // RewardNotAvailable, or RewardFailed where the screen has none
};

// The yes of a screen's rewarded offer: online, the ad hub is asked for a video with these
// callbacks and the result is true (a scene without a hub has no video: `unavailable`, or else
// `fail`, answers at once); offline the result is false and nothing is asked, so the screen
// says there is no connection.
bool RequestRewardedVideo(AdCallback success, AdCallback fail, AdCallback unavailable = {});

// The first screen of `order` that lives in the world, or nothing. A name this program has
// no class for is passed over.
[[nodiscard]] std::optional<RewardScreen> FindRewardScreen(World& world,
                                                           std::span<const char* const> order = kRewardScreens);

}  // namespace ff::game
