#pragma once

// Shader bodies without their #version line (GlProgram puts it in front). They keep to what
// both "#version 330 core" and "#version 300 es" accept: explicit precision, in/out,
// texture(), layout locations on vertex inputs only.

namespace ff::app::shaders {

// Meshes and sprites: main texture times colour, lit per vertex (ambient plus a few lights)
// and fogged by distance from the camera. Lighting, fog and emission are worked out per vertex,
// as phone shaders do, and folded into what the fragment needs: its colour is
// albedo * (vMul + vSunMul * lit) + vAdd. The software driver spends most of a frame shading
// pixels, and every value passed down and every operation there counts.
// An emissive surface (uEmission.x > 0) gives off its own colour instead of the light it gets,
// whitening towards where it faces the camera (uEmission.y): a glowing rod reads as a hot
// white core in a coloured sheath. The sun (light uSunIndex, when it casts shadows) is kept
// apart in vSunMul, so the fragment can take its share away where the shadow map says it is
// hidden; the map is the one thing read per pixel. A material's emission colour is added to
// whatever light it gets.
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
uniform vec3 uFogColor;
uniform int uSunIndex;
uniform mat4 uShadowMatrix;
uniform vec2 uEmission;
uniform vec3 uEmissionColor;
out vec2 vUv;
out vec3 vMul;
out vec3 vSunMul;
out vec3 vAdd;
out vec3 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * world;
    float facing = 0.0;
    if (uEmission.x > 0.0) {
        vec3 toEye = normalize(uCameraPosition - world.xyz);
        facing = abs(dot(normalize(uNormalMatrix * aNormal), toEye));
    }
    vec3 light = vec3(1.0);
    vec3 sun = vec3(0.0);
    // The sun's view is orthographic: w stays 1.
    vShadow = (uShadowMatrix * world).xyz;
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
            vec3 c = uLightColor[i].rgb * max(dot(n, toLight), 0.0) * attenuation;
            if (i == uSunIndex) {
                sun = c;
            } else {
                light += c;
            }
        }
    }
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
    f = clamp(f, 0.0, 1.0);
    // Emission e mixes the lit colour towards the glow, albedo whitened by k:
    // albedo * ((1 - e) * light + e * (1 - k)) + e * k; then the emission colour is added and
    // the whole fogged by f.
    float e = uEmission.x > 0.0 ? min(uEmission.x, 1.0) : 0.0;
    float k = uEmission.y * facing * facing;
    vMul = f * ((1.0 - e) * light + vec3(e * (1.0 - k)));
    vSunMul = f * (1.0 - e) * sun;
#ifdef FF_SUN_FOLDED
    vMul += vSunMul;
#endif
    vAdd = f * (vec3(e * k) + uEmissionColor) + (1.0 - f) * uFogColor;
}
)";

// The fragment shader is put together from three pieces: the declarations, how much of the
// sun's light reaches the fragment (Lit), and main. A surface no shadow can reach is drawn
// with kUnshadowedLit, which skips the map; for a lit fragment both give exactly 1.
inline constexpr const char* kSurfaceFragmentHead = R"(precision highp float;
precision highp sampler2DShadow;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uShadow;
in vec2 vUv;
in vec3 vMul;
in vec3 vSunMul;
in vec3 vAdd;
in vec3 vShadow;
out vec4 fragColor;
)";

// uShadow: x 1 when the sun casts shadows, y one texel of the map, z the depth bias. Four
// filtered lookups half a texel apart blend the nearest three by three texels (a soft edge a
// few centimetres wide), and the shadow fades out towards the rim of the map's square instead
// of stopping at a line.
inline constexpr const char* kShadowedLit = R"(float Lit() {
    vec3 p = vShadow;
    vec2 rim = abs(p.xy * 2.0 - 1.0);
    float edge = max(rim.x, rim.y);
    if (uShadow.x < 0.5 || edge >= 1.0 || p.z >= 1.0) return 1.0;
    float d = p.z - uShadow.z;
    float o = uShadow.y * 0.5;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-o, -o), d)) + texture(uShadowMap, vec3(p.xy + vec2(o, -o), d)) +
              texture(uShadowMap, vec3(p.xy + vec2(-o, o), d)) + texture(uShadowMap, vec3(p.xy + vec2(o, o), d));
    return mix(s * 0.25, 1.0, smoothstep(0.8, 1.0, edge));
}
)";

inline constexpr const char* kUnshadowedLit = R"(float Lit() {
    return 1.0;
}
)";

inline constexpr const char* kSurfaceFragmentMain = R"(void main() {
    vec4 albedo = texture(uMainTex, vUv) * uColor;
    fragColor = vec4(albedo.rgb * (vMul + vSunMul * Lit()) + vAdd, albedo.a);
}
)";

// The same for a surface whose main texture is plain white: its albedo is its colour.
inline constexpr const char* kUntexturedSurfaceFragmentMain = R"(void main() {
    fragColor = vec4(uColor.rgb * (vMul + vSunMul * Lit()) + vAdd, uColor.a);
}
)";

// For a surface no shadow reaches, whose vertex shader (built with FF_SUN_FOLDED) adds the
// sun's share into vMul: one value fewer to carry to every pixel.
inline constexpr const char* kPlainSurfaceFragmentMain = R"(void main() {
    vec4 albedo = texture(uMainTex, vUv) * uColor;
    fragColor = vec4(albedo.rgb * vMul + vAdd, albedo.a);
}
)";
inline constexpr const char* kPlainUntexturedSurfaceFragmentMain = R"(void main() {
    fragColor = vec4(uColor.rgb * vMul + vAdd, uColor.a);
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

// The same where the texture is plain white (solid rectangles, lines, the inside of a panel):
// the vertex colour alone.
inline constexpr const char* kPlainFlatFragment = R"(precision highp float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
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
