#pragma once

#include <epoxy/gl.h>

#include <string>

#include "app/gl/GlProgram.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace ff {
class Material;
class SceneRenderSettings;
}  // namespace ff

namespace ff::app {

// The sky behind everything: a gradient from the ground colour below the horizon through the
// horizon colour to the top colour overhead, drawn where no surface is. It is read from the
// scene's skybox material (see Colors); without one the camera's flat background shows.
class GlSky {
public:
    // The gradient of a skybox material: its main colour overhead, "_HorizonColor" at the
    // horizon (the fog colour while fog is on, so far surfaces melt into the sky),
    // "_GroundColor" below, and "_Exponent" (default 1) for how fast the top colour takes over.
    struct Colors {
        Color top;
        Color horizon;
        Color ground;
        float exponent = 1;
    };
    static constexpr const char* kHorizonColor = "_HorizonColor";
    static constexpr const char* kGroundColor = "_GroundColor";
    static constexpr const char* kExponent = "_Exponent";
    [[nodiscard]] static Colors ColorsOf(const Material& skybox, const SceneRenderSettings& settings);

    // A flat opaque rectangle drawn this frame, facing the camera: its centre and the two
    // half sides (world).
    struct Cover {
        Vector3 centre;
        Vector3 halfU;
        Vector3 halfV;
    };
    // Rows of the screen that one of the rectangles covers from side to side, counted from the
    // bottom (`bottom`) and from the top (`top`): no sky can show there, the rectangle's depth
    // being in front of the far plane. Rays are taken a pixel outside the rows and the screen.
    static void CoveredRows(const Matrix4x4& viewProjection, int width, int height, const Cover* covers,
                            int count, int& bottom, int& top);

    [[nodiscard]] bool Init(bool es, std::string& error);
    // Draws over the far plane where the depth buffer is still clear; `vao` is an empty vertex array.
    void Draw(const Colors& colors, const Matrix4x4& viewProjection, const Vector3& eye, GLuint vao);

private:
    GlProgram program_;
    GLint uInverseViewProjection_ = -1, uEye_ = -1, uTop_ = -1, uHorizon_ = -1, uGround_ = -1, uExponent_ = -1;
};

}  // namespace ff::app
