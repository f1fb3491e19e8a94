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
// the reward reaches.
inline constexpr std::array<const char*, 4> kRewardScreens{"gameManager", "WolfSelection", "SaberLightSelection",
                                                           "SaberGameManager"};

struct RewardScreen {
    std::string className;
    AdCallback success;  // RewardSuccessfull of that screen; nothing once it has gone
    AdCallback fail;     // RewardFailed
};

// The first screen of `order` that lives in the world, or nothing. A name this program has
// no class for is passed over.
[[nodiscard]] std::optional<RewardScreen> FindRewardScreen(World& world,
                                                           std::span<const char* const> order = kRewardScreens);

}  // namespace ff::game
