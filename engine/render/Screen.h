#pragma once

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Vector2.h"

namespace ff {

// The size of the game's view in pixels: the window's in the player, a phone's portrait
// screen in headless runs. Cameras and the UI lay out against it.
class ScreenSize : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseNone, 830, "screen size"};  // see World.h
    explicit ScreenSize(World& /*world*/) {}

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Width over height, what cameras project with.
    [[nodiscard]] float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    // Sizes below one pixel are taken as one, so nothing divides by zero.
    void Set(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }

private:
    int width_ = 540;
    int height_ = 960;
};

// Game code's view of the screen of the current world.
struct Screen {
    static int width() { return World::Current().GetSystem<ScreenSize>().width(); }
    static int height() { return World::Current().GetSystem<ScreenSize>().height(); }
};

}  // namespace ff
