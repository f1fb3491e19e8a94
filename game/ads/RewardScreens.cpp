#include "game/ads/RewardScreens.h"

#include "engine/core/Engine.h"

namespace ff::game {

namespace {

AdCallback Bind(Behaviour& screen, const char* operation) {
    const OperationInfo* op = screen.type().FindOperation(operation);
    if (op == nullptr || op->arity() != 0) {
        screen.world().log().Warning(screen.type().name() + " has no operation " + operation +
                                     "() for the rewarded video to call: register it on the class");
        return {};
    }
    return AdCallback([target = Ref<Behaviour>(&screen), op] {
        if (target) target->world().CallOperation(*target, *op);
    });
}

}  // namespace

std::optional<RewardScreen> FindRewardScreen(World& world, std::span<const char* const> order) {
    const std::vector<Behaviour*> live = world.FindObjectsOfType<Behaviour>();
    for (const char* name : order) {
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        if (type == nullptr || !type->registered()) continue;  // not built into this program
        for (Behaviour* b : live) {
            if (b->destroying() || !type->IsInstance(b)) continue;
            return RewardScreen{name, Bind(*b, "RewardSuccessfull"), Bind(*b, "RewardFailed")};
        }
    }
    return std::nullopt;
}

}  // namespace ff::game
