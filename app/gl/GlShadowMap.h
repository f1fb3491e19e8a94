#pragma once

#include <epoxy/gl.h>

#include <string>

#include "app/gl/GlProgram.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace ff::app {

// The sun's shadows: one depth map over a square of the ground around a point the camera
// looks at, drawn from the sun each frame and sampled by the surface shader. The square is
// moved in whole texels of the map, so shadows do not crawl as the camera moves.
class GlShadowMap {
public:
    static constexpr int kSize = 512;

    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    [[nodiscard]] bool Init(bool es, std::string& error);

    // Aims the map: the sun shines along `direction`; the square is `size` metres across,
    // centred on `focus`. False when the direction is not a direction.
    bool Place(const Vector3& direction, const Vector3& focus, float size);

    // Draws the casters into the map; between Begin and End only DrawCaster. End binds
    // `framebuffer` again with its viewport.
    // Whether a caster within `radius` of `centre` can fall on the square (casters outside
    // are left out of the map).
    [[nodiscard]] bool Reaches(const Vector3& centre, float radius) const;
    void Begin();
    void DrawCaster(const Matrix4x4& model, GLuint vao, GLsizei indexCount, bool mirrored);
    void End(GLuint framebuffer, int width, int height);

    // World to the map's texture space (x, y in 0..1 over the square, z the depth to compare).
    [[nodiscard]] const Matrix4x4& shadowMatrix() const { return shadowMatrix_; }
    // The depth texture, set up for comparing (sampler2DShadow).
    [[nodiscard]] GLuint texture() const { return texture_; }
    // World to the map's clip space.
    [[nodiscard]] const Matrix4x4& lightViewProjection() const { return lightViewProjection_; }
    // How far along the sun's rays the map reaches, and one texel across, in metres.
    [[nodiscard]] float depthSpan() const { return depthSpan_; }
    [[nodiscard]] float texelSize() const { return size_ / kSize; }
    // One texel in texture coordinates.
    [[nodiscard]] static constexpr float texel() { return 1.0f / kSize; }

private:
    GlProgram program_;
    GLint uModel_ = -1;
    GLint uLightViewProjection_ = -1;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    Matrix4x4 lightViewProjection_;
    float size_ = 1;
    float depthSpan_ = 1;
    Matrix4x4 shadowMatrix_;
    GLuint boundVao_ = 0;
    int frontFace_ = -1;
};

}  // namespace ff::app
