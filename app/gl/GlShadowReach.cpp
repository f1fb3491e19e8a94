#include "app/gl/GlShadowReach.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Vector4.h"

namespace ff::app {

namespace {

// Part of the whole box's area above which a receiver is drawn once, with the map.
constexpr float kSplitAbove = 0.6f;

// The part t0..t1 of the ray origin + t * direction (0 <= t <= length) inside the box; false
// when it misses.
bool Clip(const Vector3& origin, const Vector3& direction, float length, const Vector3& lo, const Vector3& hi,
          float& t0, float& t1) {
    t0 = 0;
    t1 = length;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        if (std::fabs(d) < 1e-6f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float a = (lo[axis] - o) / d;
        float b = (hi[axis] - o) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

GlShadowReach::Rect Union(const GlShadowReach::Rect& a, const GlShadowReach::Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

GlShadowReach::Rect Intersection(const GlShadowReach::Rect& a, const GlShadowReach::Rect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Adds `rect` to the result's rectangles, which stay apart: overlapping ones merge into the box
// around both, and past the limit the new one joins the one that grows least.
void Add(GlShadowReach::Result& result, GlShadowReach::Rect rect) {
    if (rect.empty()) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < result.count; ++i) {
            if (Intersection(result.rects[i], rect).empty()) continue;
            rect = Union(rect, result.rects[i]);
            result.rects[i] = result.rects[--result.count];
            merged = true;
            break;
        }
    }
    if (result.count < GlShadowReach::kMaxRects) {
        result.rects[result.count++] = rect;
        return;
    }
    int best = 0;
    long growth = -1;
    for (int i = 0; i < result.count; ++i) {
        const long g = Union(result.rects[i], rect).area() - result.rects[i].area();
        if (growth < 0 || g < growth) {
            growth = g;
            best = i;
        }
    }
    const GlShadowReach::Rect joined = Union(result.rects[best], rect);
    result.rects[best] = result.rects[--result.count];
    Add(result, joined);
}

}  // namespace

Bounds GlShadowReach::WorldBox(const Bounds& local, const Matrix4x4& model) {
    const Vector3 centre = model.MultiplyPoint3x4(local.center);
    Vector3 extents;
    // Each world axis reaches as far as the local extents along the matrix's rows allow.
    for (int row = 0; row < 3; ++row)
        extents[row] = std::fabs(model(row, 0)) * local.extents.x + std::fabs(model(row, 1)) * local.extents.y +
                       std::fabs(model(row, 2)) * local.extents.z;
    return {centre, extents};
}

void GlShadowReach::Begin(const Vector3& sunDirection, float sweep, float widening, const Matrix4x4& viewProjection,
                          int width, int height) {
    casters_.clear();
    std::fill(used_.begin(), used_.end(), static_cast<uint8_t>(0));
    direction_ = sunDirection.normalized();
    sweep_ = sweep;
    widening_ = widening;
    bias_ = 0;
    filterReach_ = 0;
    viewProjection_ = viewProjection;
    width_ = width;
    height_ = height;
}

void GlShadowReach::SetBias(float bias, float filterReach) {
    bias_ = std::isfinite(bias) ? std::max(bias, 0.0f) : 0.0f;
    filterReach_ = std::isfinite(filterReach) ? std::max(filterReach, 0.0f) : 0.0f;
}

bool GlShadowReach::Used(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < used_.size() && used_[static_cast<std::size_t>(id)] != 0;
}

void GlShadowReach::AddCaster(int id, const Bounds& box) {
    if (id >= 0 && static_cast<std::size_t>(id) >= used_.size())
        used_.resize(static_cast<std::size_t>(id) + 1, 0);
    casters_.push_back({id, box.center, box.extents + Vector3{widening_, widening_, widening_}});
}

GlShadowReach::Rect GlShadowReach::ScreenRect(const Bounds& box) const {
    // The box's corners in clip space; what lies behind the near plane (z < -w) is cut off at
    // it, so a box reaching behind the eye covers only what shows of it.
    Vector4 corners[8];
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 e{(corner & 1) != 0 ? box.extents.x : -box.extents.x,
                        (corner & 2) != 0 ? box.extents.y : -box.extents.y,
                        (corner & 4) != 0 ? box.extents.z : -box.extents.z};
        const Vector3 p = box.center + e;
        corners[corner] = viewProjection_ * Vector4{p.x, p.y, p.z, 1};
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool any = false;
    const auto take = [&](const Vector4& clip) {
        if (!(clip.w > 1e-6f)) return;
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width_);
        const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height_);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
        any = true;
    };
    const auto inFront = [](const Vector4& clip) { return clip.z + clip.w; };
    for (const Vector4& clip : corners)
        if (inFront(clip) >= 0) take(clip);
    // Where the box's edges (corners one bit apart) cross the near plane.
    for (int a = 0; a < 8; ++a) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int b = a | bit;
            if (b == a) continue;
            const float da = inFront(corners[a]);
            const float db = inFront(corners[b]);
            if ((da >= 0) == (db >= 0)) continue;
            const float t = da / (da - db);
            const Vector4& p = corners[a];
            const Vector4& q = corners[b];
            take({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t, p.w + (q.w - p.w) * t});
        }
    }
    if (!any) return {};
    const Rect whole{0, 0, width_, height_};
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return whole;
    // A pixel of margin on each side for the rasteriser's rounding.
    const auto lo = [](float v, int limit) { return static_cast<int>(std::clamp(std::floor(v) - 1, 0.0f, static_cast<float>(limit))); };
    const auto hi = [](float v, int limit) { return static_cast<int>(std::clamp(std::ceil(v) + 1, 0.0f, static_cast<float>(limit))); };
    return {lo(x0, width_), lo(y0, height_), hi(x1, width_), hi(y1, height_)};
}

// A point of the receiver at height y and a point of the caster at height c whose depths in the
// map are compared lie on rays at most the filter's reach r apart, so along the rays (falling
// by -d.y a metre) they are at most (c - y + r * sqrt(1 - d.y^2)) / -d.y apart; the map darkens
// the receiver only past its bias. A tenth of the bias is kept back for the map's rounding.
bool GlShadowReach::WithinBias(const Caster& caster, float receiverBottom) const {
    const float fall = -direction_.y;
    if (bias_ <= 0 || !(fall > 0.1f)) return false;
    const float top = caster.centre.y + caster.extents.y - widening_;
    const float across = filterReach_ * std::sqrt(std::max(0.0f, 1 - fall * fall));
    return top - receiverBottom + across <= 0.9f * bias_ * fall;
}

GlShadowReach::Result GlShadowReach::Receive(int id, const Bounds& box, bool convex, bool splittable) {
    Result result;
    const Rect own = ScreenRect(box);
    if (own.empty()) return result;
    Result reached;
    const Vector3 lo = box.min();
    const Vector3 hi = box.max();
    // A receiver that may shadow itself reads the map all over, but the casters reaching it
    // are still looked for: they are the ones the map must hold.
    bool self = false;
    for (const Caster& caster : casters_) {
        if (caster.id == id && id >= 0) {
            if (!convex) {
                self = true;
                used_[static_cast<std::size_t>(id)] = 1;
            }
            continue;
        }
        if (WithinBias(caster, lo.y)) continue;
        // The caster's box swept along the rays meets the receiver's where its centre's path
        // meets the receiver's box grown by the caster's extents.
        const Vector3& grow = caster.extents;
        float t0 = 0, t1 = 0;
        if (!Clip(caster.centre, direction_, sweep_, lo - grow, hi + grow, t0, t1)) continue;
        const Vector3 a = caster.centre + direction_ * t0;
        const Vector3 b = caster.centre + direction_ * t1;
        // The swept box there, within the receiver's.
        const Vector3 pieceLo = Vector3::Max(Vector3::Min(a, b) - grow, lo);
        const Vector3 pieceHi = Vector3::Min(Vector3::Max(a, b) + grow, hi);
        const Bounds piece = Bounds::FromMinMax(pieceLo, pieceHi);
        const Rect rect = Intersection(ScreenRect(piece), own);
        if (rect.empty()) continue;
        if (caster.id >= 0) used_[static_cast<std::size_t>(caster.id)] = 1;
        if (self) continue;
        Add(reached, rect);
    }
    if (self) {
        result.shade = Shade::kShadowed;
        return result;
    }
    if (reached.count == 0) return result;
    long area = 0;
    for (int i = 0; i < reached.count; ++i)
        area += reached.rects[i].area();
    if (!splittable || static_cast<float>(area) > kSplitAbove * static_cast<float>(own.area())) {
        result.shade = Shade::kShadowed;
        return result;
    }
    reached.shade = Shade::kSplit;
    return reached;
}

}  // namespace ff::app
