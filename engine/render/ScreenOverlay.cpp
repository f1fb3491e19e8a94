/*
 * Gathers draw requests in pending_ while a frame runs and publishes them as drawn_ in
 * AfterLateUpdate. Bad or surplus requests are logged and dropped before they reach the list.
 */
#include "engine/render/ScreenOverlay.h"

#include <cmath>
#include <string>

namespace ff {

void ScreenOverlay::DrawTexture(const Rect& screenRect, Texture* texture, const Color& tint) {
    if (texture == nullptr) {
        world_.log().Warning("screen overlay: a texture to draw is missing; skipped");
        return;
    }
    const Rect& r = screenRect;
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) {
        world_.log().Warning("screen overlay: texture '" + texture->id() +
                             "' has a place that is not a number; skipped");
        return;
    }
    if (pending_.size() >= kMaxPerFrame) {
        // The flag limits this to one error a frame, however many requests follow.
        if (!overflowLogged_)
            world_.log().Error("screen overlay: more than " + std::to_string(kMaxPerFrame) +
                               " textures in one frame; the rest are dropped");
        overflowLogged_ = true;
        return;
    }
    pending_.push_back({r, texture, tint});
}

void ScreenOverlay::AfterLateUpdate() {
    // Swapping reuses the storage of both lists; the clear then removes the previous frame's
    // entries, which the swap has just brought into pending_.
    drawn_.swap(pending_);
    pending_.clear();
    overflowLogged_ = false;
}

}  // namespace ff
