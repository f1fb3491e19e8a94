#include "app/gl/GlOcclusion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Vector4.h"

namespace ff::app {

namespace {

// Depth-buffer steps the box must stay behind the rectangle.
constexpr float kDepthSteps = 4;
// How far inside its edges (as a part of its half size) the rectangle must be met.
constexpr float kEdgeMargin = 1e-3f;

}  // namespace

void GlOcclusion::CornerRays(const Matrix4x4& inverse, float x0, float y0, float x1, float y1, int width,
                             int height, Ray corners[4]) {
    const auto unproject = [&](float x, float y, float z) {
        const Vector4 p = inverse * Vector4{x, y, z, 1};
        return Vector3{p.x / p.w, p.y / p.w, p.z / p.w};
    };
    for (int c = 0; c < 4; ++c) {
        const float x = ((c & 1) != 0 ? x1 : x0) / static_cast<float>(width) * 2 - 1;
        const float y = ((c & 2) != 0 ? y1 : y0) / static_cast<float>(height) * 2 - 1;
        corners[c].origin = unproject(x, y, -1);
        corners[c].direction = unproject(x, y, 1) - corners[c].origin;
    }
}

bool GlOcclusion::Hides(const Rectangle& occluder, const Ray corners[4], const Bounds& box, const View& view) {
    const float n = view.nearClip;
    const float f = view.farClip;
    if (!(n > 0) || !(f > n) || view.depthBits < 8) return false;
    const Vector3& a = occluder.axes[0];
    const Vector3& b = occluder.axes[1];
    Vector3 normal = Vector3::Cross(a, b);
    const float length = normal.magnitude();
    if (!(length > 1e-12f)) return false;
    normal = normal / length;
    if (Vector3::Dot(normal, occluder.front) < 0) normal = -normal;
    float eyeSide = Vector3::Dot(view.eye - occluder.centre, normal);
    if (occluder.twoSided && eyeSide < 0) {
        normal = -normal;
        eyeSide = -eyeSide;
    }
    if (!(eyeSide > 0)) return false;  // seen from behind it is culled: it hides nothing
    // The whole box behind the plane: its least distance behind it and its greatest depth.
    float behind = 1e30f;
    float deepest = 0;
    for (int i = 0; i < 8; ++i) {
        const Vector3 e{(i & 1) != 0 ? box.extents.x : -box.extents.x, (i & 2) != 0 ? box.extents.y : -box.extents.y,
                        (i & 4) != 0 ? box.extents.z : -box.extents.z};
        const Vector3 p = box.center + e;
        behind = std::min(behind, -Vector3::Dot(p - occluder.centre, normal));
        deepest = std::max(deepest, Vector3::Dot(p - view.eye, view.forward));
    }
    deepest = std::min(deepest, f);
    if (!(behind > 0) || !(deepest > 0)) return false;
    // Window depth is f/(f-n) - f n / ((f-n) z). Along a ray from the eye, a point p a distance
    // s behind the plane and its crossing q differ by f n / (f-n) * s / (eyeSide * z(p)).
    const float step = kDepthSteps / std::ldexp(1.0f, std::min(view.depthBits, 24));
    if (!(f * n / (f - n) * behind / (eyeSide * deepest) >= step)) return false;
    const float aa = Vector3::Dot(a, a), ab = Vector3::Dot(a, b), bb = Vector3::Dot(b, b);
    const float det = aa * bb - ab * ab;
    if (!(det > 1e-12f)) return false;
    for (int i = 0; i < 4; ++i) {
        const Ray& ray = corners[i];
        const float side = Vector3::Dot(ray.origin - occluder.centre, normal);
        const float towards = Vector3::Dot(ray.direction, normal);
        if (!(side > 0) || !(towards < 0)) return false;
        const Vector3 d = ray.origin + ray.direction * (side / -towards) - occluder.centre;
        const float da = Vector3::Dot(d, a), db = Vector3::Dot(d, b);
        const float u = (da * bb - db * ab) / det;
        const float v = (db * aa - da * ab) / det;
        if (!(std::fabs(u) <= 1 - kEdgeMargin && std::fabs(v) <= 1 - kEdgeMargin)) return false;
    }
    return true;
}

}  // namespace ff::app
