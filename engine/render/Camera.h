#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace ff {

class Material;

// What the scene is seen through: the camera looks along its transform's +z with +y up. The
// main camera is the first enabled camera, on an active object, tagged "MainCamera".
//
// Screen points are pixels of the world's ScreenSize from the bottom-left corner, with z the
// distance in front of the camera along its view axis; viewport points are the same with x
// and y in 0..1.
class Camera : public Behaviour {
    FF_CLASS(Camera, Behaviour)
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Cameras draw in rising depth order, each over the ones before.
    float depth = 0;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // Layers drawn, one bit per layer.
    int cullingMask = -1;
    // Renders the scene depth into a texture that image passes may read (fog passes do).
    bool depthTexture = false;
    // Full-screen passes applied in order to the rendered image (each material's shader reads
    // the image as "_MainTex").
    std::vector<Ref<Material>> imagePasses;

    // The main camera of the current world; nullptr when there is none.
    [[nodiscard]] static Camera* main();
    // The camera being drawn (outside drawing: the first enabled one); nullptr when none.
    [[nodiscard]] static Camera* current();
    // Every enabled camera on an active object in the current world, in the order they came on.
    [[nodiscard]] static std::vector<Camera*> allCameras();

    // Width over height of the screen the camera draws to.
    [[nodiscard]] float aspect() const;
    [[nodiscard]] float pixelWidth() const;
    [[nodiscard]] float pixelHeight() const;

    // World to the camera's own space (x right, y up, z forward); scale is ignored.
    [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
    // Camera space to OpenGL clip space for the camera's screen, or for a given aspect.
    [[nodiscard]] Matrix4x4 projectionMatrix() const { return ProjectionMatrix(aspect()); }
    [[nodiscard]] Matrix4x4 ProjectionMatrix(float aspectRatio) const;

    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    [[nodiscard]] Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    [[nodiscard]] Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point (x, y; z ignored), away from the camera.
    [[nodiscard]] Ray ScreenPointToRay(const Vector3& screen) const;
    [[nodiscard]] Ray ViewportPointToRay(const Vector3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    void Validate(std::vector<std::string>& problems) const override;

private:
    // Half the view's width and height at one unit of depth (perspective) or in world units
    // (orthographic).
    [[nodiscard]] Vector2 HalfExtents() const;
    [[nodiscard]] Vector3 CameraToWorld(const Vector3& local) const;
    [[nodiscard]] Vector3 WorldToCamera(const Vector3& world) const;
};

}  // namespace ff
