#include "addons/fxkit/CollisionProvider.h"

namespace ff {

FF_REGISTER(CollisionProvider) {}

void CollisionProvider::OnCollisionEnter(const Collision& collision) {
    ++reported_;
    // By index: a handler may subscribe another.
    for (std::size_t i = 0; i < handlers_.size(); ++i) handlers_[i](collision);
}

}  // namespace ff
