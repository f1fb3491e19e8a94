/*
 * Renders a camera's scene into off-screen colour and depth textures, copies the colour to the
 * target framebuffer, then blends fog over the picture by sampling the depth. Init comes first;
 * after that the order is BeginScene, the scene's own drawing, EndScene and Draw. The depth is not
 * copied: Draw reads the very texture the scene was rendered into, so it stays valid until the
 * next BeginScene.
 */
#include "app/gl/GlDepthFog.h"

#include "app/gl/GlEffectShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SceneRenderSettings.h"

namespace ff::app {

bool GlDepthFog::IsDepthFog(const Material& pass) {
    return pass.shader == kShader;
}

Vector2 GlDepthFog::RangeOf(const Material& pass, const SceneRenderSettings& settings) {
    // Each end falls back on its own: a material with just a start distance takes its end from the
    // scene settings.
    return {pass.HasProperty(kFogStart) ? pass.GetFloat(kFogStart) : settings.fogStartDistance,
            pass.HasProperty(kFogEnd) ? pass.GetFloat(kFogEnd) : settings.fogEndDistance};
}

GlDepthFog::~GlDepthFog() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_ != 0) glDeleteTextures(1, &colour_);
    if (depth_ != 0) glDeleteTextures(1, &depth_);
}

bool GlDepthFog::Init(const char* passVertex, bool es, std::string& error) {
    if (!program_.Build("depth fog", passVertex, shaders::kDepthFogFragment, es, error)) return false;
    uMainTex_ = program_.Uniform("uMainTex");
    uDepthTex_ = program_.Uniform("uDepthTex");
    uFogColor_ = program_.Uniform("uFogColor");
    uRange_ = program_.Uniform("uRange");
    uClip_ = program_.Uniform("uClip");
    return true;
}

namespace {

void Plain(GLint filter) {
    // Only level 0 is allocated, so the filter must be one without mipmaps; GL's default minifying
    // filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

bool GlDepthFog::BeginScene(int width, int height) {
    // Both flags drop first, so a failure below leaves neither a scene in progress nor an old
    // depth to read.
    Reset();
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    if (framebuffer_ == 0) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &colour_);
        glGenTextures(1, &depth_);
    }
    glActiveTexture(GL_TEXTURE0);
    if (width != width_ || height != height_) {
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        Plain(GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, depth_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        // Blending depths across an edge would give a distance where nothing stands, and OpenGL ES
        // does not filter plain depth values linearly.
        Plain(GL_NEAREST);
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        return false;
    }
    glViewport(0, 0, width, height);
    inScene_ = true;
    return true;
}

void GlDepthFog::EndScene(GLuint framebuffer, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit leaves reading bound to the scene framebuffer; this points both reading and drawing
    // at the target.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    inScene_ = false;
    drawn_ = true;
}

void GlDepthFog::Draw(const Material& pass, const Camera& camera, const SceneRenderSettings& settings, GLuint image,
                      GLuint vao) {
    const Color fog = pass.GetColor(kFogColor);
    const Vector2 range = RangeOf(pass, settings);
    glUseProgram(program_.id());
    glUniform1i(uMainTex_, 0);
    glUniform1i(uDepthTex_, 1);
    glUniform4f(uFogColor_, fog.r, fog.g, fog.b, fog.a);
    glUniform2f(uRange_, range.x, range.y);
    // The third value picks the shader's depth formula. With near 1 and far 100, a stored depth of
    // 0.5 means about 1.98 in perspective but 50.5 in orthographic view.
    glUniform3f(uClip_, camera.nearClipPlane, camera.farClipPlane, camera.orthographic ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace ff::app
