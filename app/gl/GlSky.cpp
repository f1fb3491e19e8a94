#include "app/gl/GlSky.h"

#include <cmath>

#include "app/gl/GlEffectShaders.h"
#include "app/gl/GlShaderSources.h"
#include "engine/render/Material.h"
#include "engine/render/SceneRenderSettings.h"

namespace ff::app {

GlSky::Colors GlSky::ColorsOf(const Material& skybox, const SceneRenderSettings& settings) {
    Colors c;
    c.top = skybox.color;
    c.horizon = settings.fog ? settings.fogColor
                             : (skybox.HasProperty(kHorizonColor) ? skybox.GetColor(kHorizonColor) : skybox.color);
    c.ground = skybox.HasProperty(kGroundColor) ? skybox.GetColor(kGroundColor) : c.horizon;
    const float exponent = skybox.HasProperty(kExponent) ? skybox.GetFloat(kExponent) : 1.0f;
    c.exponent = std::isfinite(exponent) && exponent > 0 ? exponent : 1.0f;
    return c;
}

bool GlSky::Init(bool es, std::string& error) {
    if (!program_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, es, error)) return false;
    uInverseViewProjection_ = program_.Uniform("uInverseViewProjection");
    uEye_ = program_.Uniform("uEye");
    uTop_ = program_.Uniform("uTop");
    uHorizon_ = program_.Uniform("uHorizon");
    uGround_ = program_.Uniform("uGround");
    uExponent_ = program_.Uniform("uExponent");
    return true;
}

void GlSky::Draw(const Colors& colors, const Matrix4x4& viewProjection, const Vector3& eye, GLuint vao) {
    const Matrix4x4 inverse = viewProjection.inverse();
    glUseProgram(program_.id());
    glUniformMatrix4fv(uInverseViewProjection_, 1, GL_FALSE, inverse.m);
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    glUniform3f(uTop_, colors.top.r, colors.top.g, colors.top.b);
    glUniform3f(uHorizon_, colors.horizon.r, colors.horizon.g, colors.horizon.b);
    glUniform3f(uGround_, colors.ground.r, colors.ground.g, colors.ground.b);
    glUniform1f(uExponent_, colors.exponent);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace ff::app
