/*
 * Turns a skybox material into a three-colour gradient, paints it with one depth-tested triangle,
 * and finds the screen rows that need no sky because an opaque rectangle hides them. The colour
 * and row calculations are static and touch no GL state. The row search casts rays through points
 * just outside a band of rows and halves its way to the tallest band that one rectangle covers.
 * Init has to succeed before Draw, which uses the program and uniform locations stored there.
 */
#include "app/gl/GlSky.h"

#include <algorithm>
#include <cmath>

#include "app/gl/GlEffectShaders.h"
#include "app/gl/GlShaderSources.h"
#include "engine/render/Material.h"
#include "engine/math/Vector4.h"
#include "engine/render/SceneRenderSettings.h"

namespace ff::app {

GlSky::Colors GlSky::ColorsOf(const Material& skybox, const SceneRenderSettings& settings) {
    Colors c;
    c.top = skybox.color;
    c.horizon = settings.fog ? settings.fogColor
                             : (skybox.HasProperty(kHorizonColor) ? skybox.GetColor(kHorizonColor) : skybox.color);
    // Falls back to the horizon as just chosen, so with fog on a material without a ground colour
    // is fog-coloured below as well.
    c.ground = skybox.HasProperty(kGroundColor) ? skybox.GetColor(kGroundColor) : c.horizon;
    const float exponent = skybox.HasProperty(kExponent) ? skybox.GetFloat(kExponent) : 1.0f;
    // Zero, negative, infinite and NaN exponents all become 1.
    c.exponent = std::isfinite(exponent) && exponent > 0 ? exponent : 1.0f;
    return c;
}

namespace {

// Whether the ray through window point (x, y) meets the rectangle well inside its sides and
// in front of the far plane.
bool Meets(const Matrix4x4& viewProjection, const Matrix4x4& inverse, float x, float y, int width, int height,
           const GlSky::Cover& cover) {
    // Maps 0..width onto -1..1. At width 800, x = -1 gives -1.0025, just off the screen.
    const float nx = x / static_cast<float>(width) * 2 - 1;
    const float ny = y / static_cast<float>(height) * 2 - 1;
    const Vector4 n = inverse * Vector4{nx, ny, -1, 1};
    const Vector4 f = inverse * Vector4{nx, ny, 1, 1};
    // Written as negated comparisons, here and below, so that a NaN from a singular matrix counts
    // as a miss.
    if (!(n.w > 0) || !(f.w > 0)) return false;
    const Vector3 from = Vector3{n.x, n.y, n.z} / n.w;
    const Vector3 along = Vector3{f.x, f.y, f.z} / f.w - from;
    const Vector3 normal = Vector3::Cross(cover.halfU, cover.halfV);
    const float across = Vector3::Dot(normal, along);
    if (!(std::fabs(across) > 1e-12f)) return false;
    const float s = Vector3::Dot(normal, cover.centre - from) / across;
    // s runs from 0 on the near plane to 1 on the far plane; a hit outside that range would be
    // clipped.
    if (!(s >= 0 && s <= 1)) return false;
    const Vector3 hit = from + along * s;
    const Vector4 clip = viewProjection * Vector4{hit.x, hit.y, hit.z, 1};
    if (!(clip.w > 0) || !(clip.z / clip.w < 0.9999f)) return false;
    // The hit in the rectangle's own two axes (which a sheared model need not keep square).
    const Vector3 q = hit - cover.centre;
    const float uu = Vector3::Dot(cover.halfU, cover.halfU);
    const float uv = Vector3::Dot(cover.halfU, cover.halfV);
    const float vv = Vector3::Dot(cover.halfV, cover.halfV);
    // Solves q = a * halfU + b * halfV through dot products. With halfU (2,0,0), halfV (1,1,0) and
    // q (1.5,0.5,0), det is 4 and both a and b come out as 0.5.
    const float det = uu * vv - uv * uv;
    if (!(det > 0)) return false;
    const float qu = Vector3::Dot(q, cover.halfU);
    const float qv = Vector3::Dot(q, cover.halfV);
    const float a = (qu * vv - qv * uv) / det;
    const float b = (qv * uu - qu * uv) / det;
    return std::fabs(a) <= 0.999f && std::fabs(b) <= 0.999f;
}

}  // namespace

void GlSky::CoveredRows(const Matrix4x4& viewProjection, int width, int height, const Cover* covers, int count,
                        int& bottom, int& top) {
    // Set before the early return, so unusable input reports no covered rows.
    bottom = top = 0;
    if (width <= 0 || height <= 0 || count <= 0) return;
    const Matrix4x4 inverse = viewProjection.inverse();
    const float left = -1;
    const float right = static_cast<float>(width) + 1;
    // The screen points whose rays meet a rectangle in front of the eye form a convex region,
    // so rows are covered side to side when the four corners around them are.
    const auto covered = [&](const Cover& cover, float y0, float y1) {
        return Meets(viewProjection, inverse, left, y0, width, height, cover) &&
               Meets(viewProjection, inverse, right, y0, width, height, cover) &&
               Meets(viewProjection, inverse, left, y1, width, height, cover) &&
               Meets(viewProjection, inverse, right, y1, width, height, cover);
    };
    const auto h = static_cast<float>(height);
    for (int i = 0; i < count; ++i) {
        // The most rows from the bottom, then from the top, found by halving.
        int lo = 0, hi = height;
        // lo is always a height known to work, 0 needing no test. mid rounds up, or lo = mid would
        // never advance. For height 8 with 5 rows covered, mid goes 4, 6, 5 and lo ends at 5.
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (covered(covers[i], -1, static_cast<float>(mid) + 1)) lo = mid; else hi = mid - 1;
        }
        // Each rectangle counts alone; two that cover half the width each add nothing. One that
        // fills the screen makes both results equal to height, so their sum can exceed it.
        bottom = std::max(bottom, lo);
        lo = 0;
        hi = height;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (covered(covers[i], h - static_cast<float>(mid) - 1, h + 1)) lo = mid; else hi = mid - 1;
        }
        top = std::max(top, lo);
    }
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
    // With GL_LESS, a sky on the far plane would fail against a depth buffer cleared to 1. Depth
    // writes, blending and culling are still off on return.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace ff::app
