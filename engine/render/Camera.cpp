/*
 * Answers where a point lies in world, camera, viewport and screen space, and builds the matrices
 * and rays that go with it. A world point is moved into camera space by the transform, divided by
 * HalfExtents (and by depth in perspective) to reach 0..1 viewport coordinates, then multiplied by
 * the ScreenSize to give pixels. The way back undoes those steps in reverse, so both directions
 * must treat the orthographic flag alike. Enabling and disabling keep the world's CameraRegistry
 * up to date, and the static lookups read from it.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/CameraRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"

namespace ff {

FF_REGISTER(Camera) {
    t.FF_FIELD(orthographic)
        .FF_FIELD(fieldOfView)
        .FF_FIELD(orthographicSize)
        .FF_FIELD(nearClipPlane)
        .FF_FIELD(farClipPlane)
        .FF_FIELD(depth)
        .FF_FIELD(backgroundColor)
        .FF_FIELD(cullingMask)
        .FF_FIELD(depthTexture)
        .FF_FIELD(imagePasses);
}

namespace {
// Points on the camera's own plane would divide by zero; they are taken as just in front.
constexpr float kMinDepth = 1e-6f;
}  // namespace

// With no current world, or a world without a registry, the answer is nullptr rather than an
// error; current() and allCameras() follow the same pattern.
Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    if (w == nullptr) return nullptr;
    const auto* reg = w->FindSystem<CameraRegistry>();
    return reg != nullptr ? reg->main() : nullptr;
}

Camera* Camera::current() {
    World* w = World::CurrentOrNull();
    if (w == nullptr) return nullptr;
    const auto* reg = w->FindSystem<CameraRegistry>();
    return reg != nullptr ? reg->current() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    World* w = World::CurrentOrNull();
    if (w == nullptr) return {};
    const auto* reg = w->FindSystem<CameraRegistry>();
    return reg != nullptr ? reg->cameras() : std::vector<Camera*>{};
}

// Enabling twice does no harm, because Add skips a camera that is already listed.
void Camera::OnEnable() {
    world().GetSystem<CameraRegistry>().Add(*this);
}

// Looks the registry up with a null check, so a camera can still be switched off when the world
// has none.
void Camera::OnDisable() {
    if (auto* reg = world().FindSystem<CameraRegistry>()) reg->Remove(*this);
}

// The comparisons are negated so that NaN, which fails every comparison, is reported as well. The
// near plane must be positive only in perspective; an orthographic camera may have it at zero or
// behind itself, as long as the far plane lies beyond it.
void Camera::Validate(std::vector<std::string>& problems) const {
    if (!orthographic && !(fieldOfView > 0 && fieldOfView < 180))
        problems.push_back("fieldOfView must lie between 0 and 180 degrees, got " +
                           std::to_string(fieldOfView));
    if (orthographic && !(orthographicSize > 0))
        problems.push_back("orthographicSize must be positive, got " + std::to_string(orthographicSize));
    if (!orthographic && !(nearClipPlane > 0))
        problems.push_back("nearClipPlane must be positive, got " + std::to_string(nearClipPlane));
    if (!(farClipPlane > nearClipPlane))
        problems.push_back("farClipPlane (" + std::to_string(farClipPlane) +
                           ") must lie beyond nearClipPlane (" + std::to_string(nearClipPlane) + ")");
}

float Camera::aspect() const {
    return world().GetSystem<ScreenSize>().aspect();
}
float Camera::pixelWidth() const {
    return static_cast<float>(world().GetSystem<ScreenSize>().width());
}
float Camera::pixelHeight() const {
    return static_cast<float>(world().GetSystem<ScreenSize>().height());
}

// In perspective the half height at depth 1 is the tangent of half the vertical angle: 60 degrees
// gives tan(30) = 0.577, and an aspect of 2 makes the half width 1.155. Callers multiply by depth
// to get the extent further out.
Vector2 Camera::HalfExtents() const {
    const float a = aspect();
    if (orthographic) return {orthographicSize * a, orthographicSize};
    const float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    return {t * a, t};
}

Vector3 Camera::CameraToWorld(const Vector3& local) const {
    const Transform& tr = transform();
    return tr.position() + tr.rotation() * local;
}

Vector3 Camera::WorldToCamera(const Vector3& world) const {
    const Transform& tr = transform();
    return Quaternion::Inverse(tr.rotation()) * (world - tr.position());
}

// The transpose of a rotation is its inverse, so no general matrix inversion is needed. The
// translation is the camera's position turned into camera space and negated: an unrotated camera
// at (0, 0, -10) gets (0, 0, 10), which puts the world origin 10 in front.
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& tr = transform();
    Matrix4x4 view = Matrix4x4::Rotate(tr.rotation()).transpose();
    const Vector3 t = view.MultiplyVector(tr.position());
    view.m[12] = -t.x;
    view.m[13] = -t.y;
    view.m[14] = -t.z;
    return view;
}

Matrix4x4 Camera::ProjectionMatrix(float aspectRatio) const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspectRatio;
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
}

// With a 90 degree field of view and a square screen, the camera-space point (2, 0, 4) gives x = 2
// / 1 / 4 = 0.5 and so the viewport point (0.75, 0.5, 4). A point behind the camera comes back
// with negative z, and in perspective its x and y are mirrored, so check z before using them.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 v = WorldToCamera(world);
    const Vector2 half = HalfExtents();
    float x = v.x / half.x, y = v.y / half.y;
    if (!orthographic) {
        // copysign keeps the side the point is on: a depth of -1e-9 becomes -1e-6. Only the
        // divisor is adjusted; the returned z is the true depth.
        const float d = std::fabs(v.z) < kMinDepth ? std::copysign(kMinDepth, v.z) : v.z;
        x /= d;
        y /= d;
    }
    return {0.5f + 0.5f * x, 0.5f + 0.5f * y, v.z};
}

// Undoes WorldToViewportPoint: (0.75, 0.5, 4) in a square 90 degree view gives nx = 0.5 and a
// camera-space x of 0.5 * 1 * 4 = 2. In perspective z sets the spread, so z = 0 yields the
// camera's position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector2 half = HalfExtents();
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    const float scale = orthographic ? 1.0f : viewport.z;
    return CameraToWorld({nx * half.x * scale, ny * half.y * scale, viewport.z});
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Orthographic rays are parallel and differ only in origin; perspective rays fan out from the
// camera's position.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector2 half = HalfExtents();
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    const Transform& tr = transform();
    if (orthographic) {
        const Vector3 origin{nx * half.x, ny * half.y, nearClipPlane};
        return {CameraToWorld(origin), tr.rotation() * Vector3::forward};
    }
    const Vector3 onNear{nx * half.x * nearClipPlane, ny * half.y * nearClipPlane, nearClipPlane};
    // Taken at depth 1, where HalfExtents is measured. onNear is this vector times nearClipPlane,
    // so origin and direction lie on one line through the camera's position.
    const Vector3 through{nx * half.x, ny * half.y, 1};
    return {CameraToWorld(onNear), tr.rotation() * through};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace ff
