#pragma once

#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace ff {

class World;

// Lines that engine services and game code ask to see (ray casts, paths, the navigation
// mesh). They cost nothing unless the player draws them; each lasts a frame or a duration
// of game time.
class DebugDraw : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseNone, 840, "debug lines"};  // see World.h
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color = Color::white;
        double until = 0;  // game time after which it is dropped; a one-frame line ends now
    };

    explicit DebugDraw(World& world) : world_(world) {}

    // Off by default so that a frame of a game asking for lines does not keep them.
    void SetEnabled(bool enabled);
    [[nodiscard]] bool enabled() const { return enabled_; }

    void AddLine(const Vector3& from, const Vector3& to, const Color& color, float duration = 0);

    // The lines to draw this frame (those of the frame just run and those still lasting).
    [[nodiscard]] const std::vector<Line>& lines() const { return lines_; }

    // Drops the lines whose time is over; the player calls it after drawing a frame.
    void EndFrame();

private:
    World& world_;
    bool enabled_ = false;
    std::vector<Line> lines_;
};

}  // namespace ff
