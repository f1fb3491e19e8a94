#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"

namespace ff {

// Passes the collisions of its object on to whoever subscribed (effects that react to their
// own impact). A subscriber is called with the collision; the first one of an object's
// contact is reported once, as the physics engine reports it.
class CollisionProvider : public Behaviour {
    FF_CLASS(CollisionProvider, Behaviour)
public:
    using Handler = std::function<void(const Collision&)>;

    void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    void OnCollisionEnter(const Collision& collision) override;

    [[nodiscard]] int reported() const { return reported_; }

private:
    std::vector<Handler> handlers_;
    int reported_ = 0;
};

}  // namespace ff
