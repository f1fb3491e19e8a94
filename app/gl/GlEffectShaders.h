#pragma once

// Shader bodies of the passes around the surfaces: the sun's shadow map, the sky and the
// depth-reading fog pass. Like GlShaderSources.h they are written without their #version line
// and keep to what both "#version 330 core" and "#version 300 es" accept.

namespace ff::app::shaders {

// The casters' depth as the sun sees them; no colour is written.
inline constexpr const char* kShadowVertex = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kShadowFragment = R"(precision highp float;
void main() {}
)";

// One triangle over the whole view on the far plane, drawn after the opaque surfaces with the
// depth test on, so only the background is shaded. The direction through each corner comes
// from the inverse view-projection; the fragment blends ground, horizon and sky by its height.
inline constexpr const char* kSkyVertex = R"(precision highp float;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w - uEye;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(precision highp float;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uExponent;
in vec3 vDirection;
out vec4 fragColor;
void main() {
    float h = normalize(vDirection).y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, uExponent)) : mix(uHorizon, uGround, sqrt(-h));
    fragColor = vec4(c, 1.0);
}
)";

// Fog by depth over the camera's image: view depth from the depth texture, blended towards
// the fog colour between uRange.x and uRange.y (the colour's alpha caps the blend). The
// background, at the far plane, takes the full fog.
inline constexpr const char* kDepthFogFragment = R"(precision highp float;
uniform sampler2D uMainTex;
uniform sampler2D uDepthTex;
uniform vec4 uFogColor;
uniform vec2 uRange;
uniform vec3 uClip;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec3 image = texture(uMainTex, vUv).rgb;
    float d = texture(uDepthTex, vUv).r * 2.0 - 1.0;
    float n = uClip.x;
    float f = uClip.y;
    float z = uClip.z > 0.5 ? (d + 1.0) * 0.5 * (f - n) + n : 2.0 * n * f / (f + n - d * (f - n));
    float span = uRange.y - uRange.x;
    float amount = span > 0.0 ? clamp((z - uRange.x) / span, 0.0, 1.0) : (z >= uRange.x ? 1.0 : 0.0);
    fragColor = vec4(mix(image, uFogColor.rgb, amount * uFogColor.a), 1.0);
}
)";

}  // namespace ff::app::shaders
