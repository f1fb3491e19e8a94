#pragma once

#include <vector>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/OverlayTexture.h"

namespace ff {

// Textures that game code draws straight onto the screen for one frame, over everything the
// cameras drew (crosshairs, lock-on marks). Asked for from Update or LateUpdate, they are what
// the player draws for that frame, in the order asked; the next frame starts with none.
class ScreenOverlay : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseAfterLateUpdate, 600, "screen overlay"};  // see World.h
    // More in one frame is a runaway loop, not a picture: the rest are logged and dropped.
    static constexpr std::size_t kMaxPerFrame = 4096;

    explicit ScreenOverlay(World& world) : world_(world) {}

    // A rect that is not finite, or no texture, is logged and skipped.
    void DrawTexture(const Rect& screenRect, Texture* texture, const Color& tint = Color::white);

    // What the player draws for the frame that has just ended.
    [[nodiscard]] const std::vector<OverlayTexture>& drawn() const { return drawn_; }
    // What has been asked so far in the frame under way.
    [[nodiscard]] const std::vector<OverlayTexture>& pending() const { return pending_; }

    void AfterLateUpdate() override;

private:
    World& world_;
    std::vector<OverlayTexture> pending_;
    std::vector<OverlayTexture> drawn_;
    bool overflowLogged_ = false;
};

// Game code's view of the current world's screen overlay.
struct Overlay {
    static void DrawTexture(const Rect& screenRect, Texture* texture, const Color& tint = Color::white) {
        World::Current().GetSystem<ScreenOverlay>().DrawTexture(screenRect, texture, tint);
    }
};

}  // namespace ff
