#pragma once

// Shader bodies without their #version line (GlProgram puts it in front). They keep to what
// both "#version 330 core" and "#version 300 es" accept: explicit precision, in/out,
// texture(), layout locations on vertex inputs only.

namespace ff::app::shaders {

// Meshes and sprites: main texture times colour, lit per vertex (ambient plus a few lights)
// and fogged by distance from the camera. Lighting and fog are worked out per vertex, as phone
// shaders do: the software driver spends most of a frame shading pixels, and these are cheap.
// An emissive surface (uEmission.x > 0) gives off its own colour instead of the light it gets,
// whitening towards where it faces the camera (uEmission.y): a glowing rod reads as a hot
// white core in a coloured sheath.
inline constexpr const char* kSurfaceVertex = R"(precision highp float;
const int kMaxLights = 4;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform float uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];
uniform vec4 uLightColor[kMaxLights];
uniform vec4 uLightSpot[kMaxLights];
uniform vec3 uCameraPosition;
uniform vec4 uFog;
uniform vec2 uEmission;
out vec2 vUv;
out vec3 vLight;
out float vFog;
out float vFacing;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * world;
    vFacing = 0.0;
    if (uEmission.x > 0.0) {
        vec3 toEye = normalize(uCameraPosition - world.xyz);
        vFacing = abs(dot(normalize(uNormalMatrix * aNormal), toEye));
    }
    vec3 light = vec3(1.0);
    if (uLit > 0.5) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        light = uAmbient;
        for (int i = 0; i < kMaxLights; ++i) {
            if (i >= uLightCount) break;
            vec3 toLight;
            float attenuation = 1.0;
            if (uLightPosition[i].w == 0.0) {
                toLight = -uLightPosition[i].xyz;
            } else {
                vec3 d = uLightPosition[i].xyz - world.xyz;
                float dist = length(d);
                toLight = d / max(dist, 0.0001);
                float r = dist / max(uLightColor[i].a, 0.0001);
                attenuation = clamp(1.0 - r * r, 0.0, 1.0);
                attenuation *= attenuation;
                if (uLightSpot[i].w > -1.0) {
                    float c = dot(-toLight, uLightSpot[i].xyz);
                    attenuation *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.1), c);
                }
            }
            light += uLightColor[i].rgb * max(dot(n, toLight), 0.0) * attenuation;
        }
    }
    vLight = light;
    float f = 1.0;
    if (uFog.x > 0.5) {
        float dist = length(world.xyz - uCameraPosition);
        if (uFog.x < 1.5) {
            float span = uFog.z - uFog.y;
            f = span > 0.0 ? (uFog.z - dist) / span : (dist < uFog.y ? 1.0 : 0.0);
        } else if (uFog.x < 2.5) {
            f = exp(-uFog.w * dist);
        } else {
            float e = uFog.w * dist;
            f = exp(-e * e);
        }
    }
    vFog = clamp(f, 0.0, 1.0);
}
)";

inline constexpr const char* kSurfaceFragment = R"(precision highp float;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uFogColor;
uniform vec2 uEmission;
in vec2 vUv;
in vec3 vLight;
in float vFog;
in float vFacing;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(uMainTex, vUv) * uColor;
    vec3 shade = albedo.rgb * vLight;
    if (uEmission.x > 0.0) {
        vec3 glow = mix(albedo.rgb, vec3(1.0), uEmission.y * vFacing * vFacing);
        shade = mix(shade, glow, min(uEmission.x, 1.0));
    }
    fragColor = vec4(mix(uFogColor, shade, vFog), albedo.a);
}
)";

// Interface, overlays, particles and debug lines: textured, vertex-coloured, unlit.
inline constexpr const char* kFlatVertex = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kFlatFragment = R"(precision highp float;
uniform sampler2D uMainTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uMainTex, vUv) * vColor;
}
)";

// A camera's image pass: one triangle over the whole view reading the camera's image, tinted
// by the pass material's colour (its alpha says how much of the tint is applied).
inline constexpr const char* kImagePassVertex = R"(precision highp float;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kImagePassFragment = R"(precision highp float;
uniform sampler2D uMainTex;
uniform sampler2D uPassTex;
uniform vec4 uColor;
uniform vec4 uUvTransform;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec3 image = texture(uMainTex, vUv).rgb;
    vec4 tint = texture(uPassTex, vUv * uUvTransform.xy + uUvTransform.zw) * uColor;
    fragColor = vec4(mix(image, image * tint.rgb, tint.a), 1.0);
}
)";

}  // namespace ff::app::shaders
