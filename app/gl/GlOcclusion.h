#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace ff::app {

// Whether an opaque flat rectangle drawn this frame hides all of a world box from a
// perspective camera, so that what lies in the box need not be drawn: the software driver
// spends a depth test on every pixel of a hidden surface, and a ground a level lays over the
// scene's own covers half the screen. Only a proof counts. The box's pixels lie within its
// screen rectangle; the rays through that rectangle's corners must all meet the occluder's
// rectangle, from its drawn side and past the near plane, so every ray through the screen
// rectangle does (both are convex); and the whole box must lie behind the occluder's plane,
// far enough that the depth buffer keeps the two apart wherever the box can be seen.
class GlOcclusion {
public:
    struct View {
        Vector3 eye;
        Vector3 forward;  // unit
        float nearClip = 0;
        float farClip = 0;
        int depthBits = 0;
    };
    struct Rectangle {
        Vector3 centre;
        Vector3 axes[2];  // from the centre to the middle of two neighbouring edges
        Vector3 front;    // towards the side it is drawn from (any length)
        bool twoSided = false;
    };
    // A ray through a point of the screen, from where it crosses the near plane.
    struct Ray {
        Vector3 origin;
        Vector3 direction;
    };

    // The rays through the corners of the screen rectangle x0..x1 x y0..y1 (pixels of a
    // width x height screen), from the inverse of the camera's view-projection.
    static void CornerRays(const Matrix4x4& inverseViewProjection, float x0, float y0, float x1, float y1,
                           int width, int height, Ray corners[4]);
    // `corners`: the rays through the four corners of the box's screen rectangle.
    [[nodiscard]] static bool Hides(const Rectangle& occluder, const Ray corners[4], const Bounds& box,
                                    const View& view);
};

}  // namespace ff::app
