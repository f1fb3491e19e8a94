#include "app/gl/GlShadowMap.h"

#include <cmath>

#include "app/gl/GlEffectShaders.h"
#include "engine/math/Quaternion.h"

namespace ff::app {

GlShadowMap::~GlShadowMap() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool GlShadowMap::Init(bool es, std::string& error) {
    if (!program_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, es, error)) return false;
    uModel_ = program_.Uniform("uModel");
    uLightViewProjection_ = program_.Uniform("uLightViewProjection");
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // 16 bits over the map's depth span of about a hundred metres still tell millimetres apart.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    // Linear filtering of a compared depth texture blends the four nearest results: soft edges
    // for the price of one lookup.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Cleared once, so a frame without the sun's shadows samples "lit" everywhere.
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        glClearDepthf(1);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map's framebuffer is incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

bool GlShadowMap::Place(const Vector3& direction, const Vector3& focus, float size) {
    const Vector3 d = direction.normalized();
    if (!std::isfinite(d.x) || d.sqrMagnitude() < 0.5f || !std::isfinite(size) || size <= 0) return false;
    const Vector3 up = std::fabs(d.y) > 0.99f ? Vector3::forward : Vector3::up;
    // The sun's own space: looking along its rays, through the origin.
    const Matrix4x4 rotation = Matrix4x4::LookAt(Vector3::zero, d, up);
    // Snap the focus to whole texels across the rays; along them it may slide freely.
    const float half = size * 0.5f;
    const float step = size / kSize;
    Vector3 f = rotation.MultiplyPoint3x4(focus);
    f.x = std::floor(f.x / step) * step;
    f.y = std::floor(f.y / step) * step;
    // Casters up to `reach` towards the sun from the focus, and receivers as far beyond it.
    const float reach = half + 40;
    const Matrix4x4 projection = Matrix4x4::Ortho(f.x - half, f.x + half, f.y - half, f.y + half, f.z - reach,
                                                  f.z + reach);
    lightViewProjection_ = projection * rotation;
    size_ = size;
    depthSpan_ = reach * 2;
    const Matrix4x4 toTexture = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    shadowMatrix_ = toTexture * lightViewProjection_;
    return true;
}

bool GlShadowMap::Reaches(const Vector3& centre, float radius) const {
    const Vector3 c = lightViewProjection_.MultiplyPoint3x4(centre);
    const float across = 1 + radius * 2 / size_;
    const float along = 1 + radius * 2 / depthSpan_;
    return std::fabs(c.x) <= across && std::fabs(c.y) <= across && std::fabs(c.z) <= along;
}

void GlShadowMap::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kSize, kSize);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The far sides of the casters go into the map, so a lit face never shades itself.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glUseProgram(program_.id());
    glUniformMatrix4fv(uLightViewProjection_, 1, GL_FALSE, lightViewProjection_.m);
    boundVao_ = 0;
    frontFace_ = -1;
}

void GlShadowMap::DrawCaster(const Matrix4x4& model, GLuint vao, GLsizei indexCount, bool mirrored) {
    if (vao != boundVao_) glBindVertexArray(boundVao_ = vao);
    if (frontFace_ != (mirrored ? 1 : 0)) {
        frontFace_ = mirrored ? 1 : 0;
        glFrontFace(mirrored ? GL_CCW : GL_CW);
    }
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlShadowMap::End(GLuint framebuffer, int width, int height) {
    glBindVertexArray(0);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

}  // namespace ff::app
