#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace ff::app {

// Where on screen the sun's shadows can fall on a surface. Reading the shadow map is the
// dearest part of shading a pixel on the software driver, and its shaders run both sides of
// a branch, so the choice is made per draw: a surface no caster's shadow reaches is drawn
// without the map, and a wide one that shadows reach only in places (the ground) is drawn
// without it and then again with it inside the screen rectangle those shadows can cover.
//
// A caster's shadow lies within its world box swept along the sun's rays, widened by the
// filter's reach in the map; where that sweep meets a receiver's box is where the
// receiver may be shadowed. A caster lying on a receiver, so little above it that no part of
// it comes more than the map's depth bias nearer the sun than the receiver (a path on the
// ground), cannot darken it and does not count. A receiver that casts shadows itself may shadow itself unless it
// is convex: no part of a convex surface stands between the sun and another part of its
// outside, and the map's depth bias (about 16 cm over its depth span) is far more than the
// filter's reach past a silhouette can add.
class GlShadowReach {
public:
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, x1 and y1 past the last
        [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
        [[nodiscard]] long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    };
    enum class Shade : uint8_t {
        kPlain,     // no shadow reaches it
        kShadowed,  // shadows may fall anywhere on it
        kSplit,     // plain, then shadowed again within `rects`
    };
    static constexpr int kMaxRects = 4;
    struct Result {
        Shade shade = Shade::kPlain;
        Rect rects[kMaxRects];  // apart from each other
        int count = 0;
    };

    // The frame: the sun's ray direction, how far along it the map reaches (metres), the
    // filter's widening (metres), and the camera's view-projection with the screen in pixels.
    void Begin(const Vector3& sunDirection, float sweep, float widening, const Matrix4x4& viewProjection,
               int width, int height);
    // How near the sun, along its rays, a caster must be to darken a point (the map's depth
    // bias, metres), and how far across the rays from a point the filter reads the map
    // (metres). Without it (or with a bias of 0) every caster whose sweep meets a receiver
    // counts.
    void SetBias(float bias, float filterReach);
    // A caster drawn into the map: its world box; `id` names it for its own receiver.
    void AddCaster(int id, const Bounds& box);
    // For a receiver with world box `box` (`id` as it was given as a caster, or -1; `convex`
    // when its mesh is). `splittable` false: kSplit is not offered (blended surfaces are drawn
    // once).
    [[nodiscard]] Result Receive(int id, const Bounds& box, bool convex, bool splittable);

    // Whether caster `id`'s shadow can fall on a part on screen of a receiver asked about
    // since Begin: the map needs no other caster.
    [[nodiscard]] bool Used(int id) const;

    // The world box around a local one moved by `model`.
    [[nodiscard]] static Bounds WorldBox(const Bounds& local, const Matrix4x4& model);

    // The screen rectangle of the part of a world box in front of the camera's near plane;
    // empty when none of it is on screen.
    [[nodiscard]] Rect ScreenRect(const Bounds& box) const;

private:
    struct Caster {
        int id;
        Vector3 centre;
        Vector3 extents;  // widened by the filter's reach
    };
    [[nodiscard]] bool WithinBias(const Caster& caster, float receiverBottom) const;

    std::vector<Caster> casters_;
    std::vector<uint8_t> used_;  // by caster id
    Vector3 direction_;
    float sweep_ = 0;
    float widening_ = 0;
    float bias_ = 0;
    float filterReach_ = 0;
    Matrix4x4 viewProjection_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace ff::app
