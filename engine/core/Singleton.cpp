/*
 * Decides by the policy's rule whether a claiming behaviour becomes the published instance of its
 * type in its own world, and publishes it if so.
 */
#include "engine/core/Singleton.h"

namespace ff::detail {

bool ClaimInstance(Behaviour& self, std::type_index type, InstancePolicy policy) {
    World& world = self.world();
    Component* current = world.PublishedInstance(type);
    // When the holder claims again, current equals &self, so it is republished instead of having
    // its object destroyed.
    const bool other = current != nullptr && current != &self && !current->destroying();
    switch (policy.rule) {
        case InstanceRule::DestroyLaterInAwake:
        case InstanceRule::DestroyLaterBeforeFirstFrame:
            if (other) {
                world.Destroy(&self.gameObject());
                return false;
            }
            break;
        case InstanceRule::PublishWhenEmpty:
            if (other) return false;
            break;
        case InstanceRule::AlwaysOverwrite:
            break;
    }
    world.PublishInstance(type, self);
    if (policy.survivesLoads) world.DontDestroyOnLoad(&self.gameObject());
    return true;
}

}  // namespace ff::detail
