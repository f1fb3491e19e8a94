/*
 * Links the screens that offer a rewarded video to the ads in both directions.
 * RequestRewardedVideo passes a screen's callbacks on to the hub, while FindRewardScreen starts
 * from the ads, finds a live screen by class name and turns its named operations into callbacks,
 * so no screen type has to be included here.
 */
#include "game/ads/RewardScreens.h"

#include <utility>

#include "engine/core/Engine.h"
#include "game/ads/MobAdsNetwork.h"

namespace ff::game {

namespace {

// An operation that takes arguments counts as missing, because Bind calls it with none.
const OperationInfo* Callable(Behaviour& screen, const char* operation) {
    const OperationInfo* op = screen.type().FindOperation(operation);
    return op != nullptr && op->arity() == 0 ? op : nullptr;
}

// The Ref is tested at call time, so an answer that comes after the screen has gone does nothing.
// A missing operation gives an empty callback.
AdCallback Bind(Behaviour& screen, const OperationInfo* op) {
    if (op == nullptr) return {};
    return AdCallback([target = Ref<Behaviour>(&screen), op] {
        if (target) target->world().CallOperation(*target, *op);
    });
}

}  // namespace

bool RequestRewardedVideo(AdCallback success, AdCallback fail, AdCallback unavailable) {
    if (!MobAdsNetwork::Reachable()) return false;
    if (MobAdsNetwork::instance) {
        MobAdsNetwork::instance->ShowRewardedAd(std::move(success), std::move(fail), std::move(unavailable));
    } else if (unavailable) {
        // Without a hub there is no video to be had: said at once, as when no network has one.
        unavailable();
    } else {
        fail();
    }
    return true;
}

std::optional<RewardScreen> FindRewardScreen(World& world, std::span<const char* const> order) {
    const std::vector<Behaviour*> live = world.FindObjectsOfType<Behaviour>();
    // The names form the outer loop, so their order decides and not the order of the live objects:
    // with both "WolfSelection" and "gameManager" alive, "gameManager" is returned.
    for (const char* name : order) {
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        if (type == nullptr || !type->registered()) continue;  // not built into this program
        for (Behaviour* b : live) {
            if (b->destroying() || !type->IsInstance(b)) continue;
            const OperationInfo* success = Callable(*b, "RewardSuccessfull");
            const OperationInfo* fail = Callable(*b, "RewardFailed");
            // A missing operation only logs a warning; the screen is still returned, with an empty
            // callback in that place.
            for (auto [op, label] : {std::pair{success, "RewardSuccessfull"}, std::pair{fail, "RewardFailed"}}) {
                if (op == nullptr)
                    world.log().Warning(b->type().name() + " has no operation " + label +
                                        "() for the rewarded video to call: register it on the class");
            }
            const OperationInfo* unavailable = Callable(*b, "RewardNotAvailable");
            return RewardScreen{name, Bind(*b, success), Bind(*b, fail), Bind(*b, unavailable ? unavailable : fail)};
        }
    }
    return std::nullopt;
}

}  // namespace ff::game
