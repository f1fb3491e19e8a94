#include "app/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/gl/FrameSignature.h"
#include "app/gl/GlBatch.h"
#include "app/gl/GlDepthFog.h"
#include "app/gl/GlKinds.h"
#include "app/gl/GlMeshCache.h"
#include "app/gl/GlProgram.h"
#include "app/gl/GlShaderSources.h"
#include "app/gl/GlShadowMap.h"
#include "app/gl/GlShadowReach.h"
#include "app/gl/GlSky.h"
#include "app/gl/GlTextCache.h"
#include "app/gl/GlTextureCache.h"
#include "app/gl/GlUiPass.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"

#ifndef FF_FONT_DIR
#define FF_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace ff::app {

namespace {

constexpr int kMaxLights = 4;
constexpr int kTransparentQueue = 3000;
// Material floats of a glowing surface: how much it gives off its own colour (0..1), how white
// its core burns where it faces the camera (0..1), and how far its halo reaches (world units).
constexpr std::string_view kEmission = "_Emission";
constexpr std::string_view kEmissionCore = "_EmissionCore";
constexpr std::string_view kGlow = "_Glow";
// A material's glow, added to the light it gets.
constexpr std::string_view kEmissionColor = "_EmissionColor";
// The driver is handed what has been sent every this many surfaces: a software driver's drawing
// threads then start on the first ones while the program is still sending the rest, instead of
// idling until the frame ends (frames of the gun level drawn in turns with and without: about
// 1 ms less a frame with two drawing threads).
constexpr int kSurfacesPerFlush = 12;

// The sun's shadow map compares depths this much nearer the sun, against acne on lit faces.
constexpr float kShadowBias = 0.0015f;
// Caches of assets that are gone are swept this often (frames).
constexpr uint64_t kSweepInterval = 60;

bool Finite(const Matrix4x4& m) {
    for (float v : m.m)
        if (!std::isfinite(v)) return false;
    return true;
}

// Stable and without a buffer, for the few lights of a frame.
template <class T, class Less>
void InsertionSort(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i)
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j)
            std::swap(items[j], items[j - 1]);
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What a component is to the frame.
enum class SceneKind : uint8_t { kOther, kSprite, kMesh, kSkinned, kRenderer, kLight, kParticles, kCanvas };

SceneKind Classify(const Component& component) {
    if (dynamic_cast<const SpriteRenderer*>(&component) != nullptr) return SceneKind::kSprite;
    if (dynamic_cast<const MeshRenderer*>(&component) != nullptr) return SceneKind::kMesh;
    if (dynamic_cast<const SkinnedMeshRenderer*>(&component) != nullptr) return SceneKind::kSkinned;
    if (dynamic_cast<const Renderer*>(&component) != nullptr) return SceneKind::kRenderer;
    if (dynamic_cast<const Light*>(&component) != nullptr) return SceneKind::kLight;
    if (dynamic_cast<const ParticleSystem*>(&component) != nullptr) return SceneKind::kParticles;
    if (dynamic_cast<const Canvas*>(&component) != nullptr) return SceneKind::kCanvas;
    return SceneKind::kOther;
}

// One mesh or sprite to draw, with everything its draw call needs.
struct DrawItem {
    Matrix4x4 model;
    float normal[9];
    const GlMeshCache::Gpu* gpu = nullptr;
    GLuint texture = 0;
    Color color = Color::white;
    float uvTransform[4] = {1, 1, 0, 0};
    bool lit = true;
    bool twoSided = false;
    bool mirrored = false;  // a negative scale turns the winding round
    float emission[2] = {0, 0};  // strength, core whiteness
    float glow = 0;              // halo reach; 0: no halo
    Bounds local;                // the mesh's own box, which the halo is laid around
    float emissionColor[3] = {0, 0, 0};  // "_EmissionColor", added to the light
    Vector3 centre;     // of the world box around what is drawn
    float radius = 0;   // of that box
    Bounds box;         // the world box around the GL copy, for what the camera and the sun reach
    bool seen = true;   // on screen, as far as the box tells
    bool caster = false;  // drawn into the sun's shadow map
    GlShadowReach::Result shade;  // how the sun's shadows are read
    int queue = 2000;
    int order = 0;
    float distance = 0;
    int sequence = 0;  // scene order, so equal keys keep it without a stable sort's buffer
};

// The halo around a glowing surface, taken from its draw item.
struct Halo {
    Matrix4x4 model;
    Bounds local;
    Color color;
    float glow = 0;
};

}  // namespace

struct GlRenderer::Impl {
    bool ready = false;
    bool es = false;
    // Surfaces that shadows may reach, and those none reaches (no lookups in the map); each
    // with its main texture, or without one (a surface whose texture is plain white is its
    // colour: the lookup would change no pixel, and filtering it costs every pixel).
    struct Surface {
        GlProgram program;
        GLint model, viewProjection, normalMatrix, uvTransform, color, lit, ambient, lightCount,
            lightPosition, lightColor, lightSpot, cameraPosition, fog, fogColor, mainTex, emission;
        GLint sunIndex, shadowMatrix, shadowMap, shadow, emissionColor;
        [[nodiscard]] bool Build(const char* name, const char* litPart, const char* mainPart, bool es,
                                 std::string& error);
    };
    Surface shadowed;
    Surface plain;
    Surface shadowedUntextured;
    Surface plainUntextured;
    GlShadowReach shadowReach;
    GlProgram flat;
    GlProgram plainFlat;
    GlProgram imagePass;
    GlShadowMap shadow;
    GlSky sky;
    GlDepthFog depthFog;
    struct {
        GLint mainTex, passTex, color, uvTransform;
    } pu{};
    GlTextureCache textures;
    GlMeshCache meshes;
    GlTextCache texts;
    GlBatch batch;
    GlUiPass ui{batch, textures, texts};
    GLuint emptyVao = 0;
    GLuint particleTexture = 0;
    GLuint haloTexture = 0;
    GLuint sceneCopy = 0;
    int sceneCopyWidth = 0;
    int sceneCopyHeight = 0;
    uint64_t frame = 0;
    // What the last drawn frame showed; no frame drawn yet, or Invalidate(): draw the next.
    uint64_t shown = 0;
    bool showing = false;

    // Filled each frame; kept so a frame allocates nothing once they have grown.
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    std::vector<const Light*> lights;
    std::vector<const ParticleSystem*> particles;
    std::vector<const Canvas*> canvases;
    std::vector<Halo> halos;
    GlKinds<SceneKind> kinds;

    // The framebuffer the frame goes to (the window's, or an off-screen one).
    GLuint target = 0;
    // This frame's look: the light whose shadows are drawn (nullptr: none), and the sky.
    const Light* sun = nullptr;
    bool skyOn = false;
    GlSky::Colors skyColors;

    ~Impl() {
        if (emptyVao != 0) glDeleteVertexArrays(1, &emptyVao);
        if (particleTexture != 0) glDeleteTextures(1, &particleTexture);
        if (haloTexture != 0) glDeleteTextures(1, &haloTexture);
        if (sceneCopy != 0) glDeleteTextures(1, &sceneCopy);
    }

    bool Init(std::string& error);
    bool InitPasses(std::string& error);
    void MakeParticleTexture();
    void MakeHaloTexture();
    void Collect(const GameObject& object, int cullingMask, const Vector3& eye);
    void AddRenderer(const Renderer& renderer, SceneKind kind, const Vector3& eye);
    void DrawScene(World& world, Camera& camera, int width, int height, const RenderOptions& options);
    // The frame's sun and whether it casts shadows, and the sky, from the scene settings.
    void ReadFrameLook(World& world, const Camera& camera, const RenderOptions& options);
    void MarkCasters();
    void DrawShadowMap();
    [[nodiscard]] bool WantsDepthScene(const Camera& camera) const;
    void SetFrameUniforms(World& world, const Matrix4x4& viewProjection, const Vector3& eye);
    // Which surfaces are on screen and how each reads the sun's shadows.
    void PlanSurfaces(const Matrix4x4& viewProjection, int width, int height);
    void DrawItems(const std::vector<DrawItem>& items);
    // The sky, but for rows a flat opaque rectangle (the ground) covers from side to side.
    void DrawSky(const Camera& camera, const Matrix4x4& viewProjection, const Vector3& eye, int width, int height);
    void DrawParticles(const Matrix4x4& viewProjection, const Camera& camera);
    void CollectHalos(const RenderOptions& options);
    void DrawHalos(const Matrix4x4& viewProjection, const Camera& camera);
    void DrawDebugLines(World& world, const Matrix4x4& viewProjection);
    void DrawImagePasses(World& world, const Camera& camera, int width, int height);
    uint64_t Signature(World& world, const Camera* camera, int width, int height,
                       const RenderOptions& options);
};

bool GlRenderer::Impl::Init(std::string& error) {
    es = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    if (version < (es ? 30 : 33)) {
        error = "the renderer needs OpenGL 3.3 or OpenGL ES 3.0; this context offers " +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    if (!shadowed.Build("surface", shaders::kShadowedLit, shaders::kSurfaceFragmentMain, es, error) ||
        !plain.Build("unshadowed surface", shaders::kUnshadowedLit, shaders::kPlainSurfaceFragmentMain, es,
                     error) ||
        !shadowedUntextured.Build("untextured surface", shaders::kShadowedLit,
                                  shaders::kUntexturedSurfaceFragmentMain, es, error) ||
        !plainUntextured.Build("untextured unshadowed surface", shaders::kUnshadowedLit,
                               shaders::kPlainUntexturedSurfaceFragmentMain, es, error) ||
        !flat.Build("flat", shaders::kFlatVertex, shaders::kFlatFragment, es, error) ||
        !plainFlat.Build("plain flat", shaders::kFlatVertex, shaders::kPlainFlatFragment, es, error) ||
        !imagePass.Build("image pass", shaders::kImagePassVertex, shaders::kImagePassFragment, es, error))
        return false;
    pu.mainTex = imagePass.Uniform("uMainTex");
    pu.passTex = imagePass.Uniform("uPassTex");
    pu.color = imagePass.Uniform("uColor");
    pu.uvTransform = imagePass.Uniform("uUvTransform");
    if (!InitPasses(error)) return false;
    textures.Init();
    batch.Init(flat, plainFlat, textures.white());
    glGenVertexArrays(1, &emptyVao);
    MakeParticleTexture();
    MakeHaloTexture();
    if (!texts.Open(std::string(FF_FONT_DIR) + "/DejaVuSans.ttf", error)) return false;
    ready = true;
    return true;
}

bool GlRenderer::Impl::Surface::Build(const char* name, const char* litPart, const char* mainPart, bool es,
                                      std::string& error) {
    const std::string fragment = std::string(shaders::kSurfaceFragmentHead) + litPart + mainPart;
    // Without the map the sun's share needs no varying of its own: the vertex adds it in.
    const bool folded = litPart == shaders::kUnshadowedLit;
    const std::string vertex = std::string(folded ? "#define FF_SUN_FOLDED\n" : "") + shaders::kSurfaceVertex;
    if (!program.Build(name, vertex, fragment, es, error)) return false;
    model = program.Uniform("uModel");
    viewProjection = program.Uniform("uViewProjection");
    normalMatrix = program.Uniform("uNormalMatrix");
    uvTransform = program.Uniform("uUvTransform");
    color = program.Uniform("uColor");
    lit = program.Uniform("uLit");
    ambient = program.Uniform("uAmbient");
    lightCount = program.Uniform("uLightCount");
    lightPosition = program.Uniform("uLightPosition");
    lightColor = program.Uniform("uLightColor");
    lightSpot = program.Uniform("uLightSpot");
    cameraPosition = program.Uniform("uCameraPosition");
    fog = program.Uniform("uFog");
    fogColor = program.Uniform("uFogColor");
    mainTex = program.Uniform("uMainTex");
    emission = program.Uniform("uEmission");
    sunIndex = program.Uniform("uSunIndex");
    shadowMatrix = program.Uniform("uShadowMatrix");
    shadowMap = program.Uniform("uShadowMap");
    shadow = program.Uniform("uShadow");
    emissionColor = program.Uniform("uEmissionColor");
    return true;
}

bool GlRenderer::Impl::InitPasses(std::string& error) {
    return shadow.Init(es, error) && sky.Init(es, error) && depthFog.Init(shaders::kImagePassVertex, es, error);
}

// A white round dot whose alpha is `fade` of the distance from its middle (0) to its rim (1),
// clamped to 0..1; drawn tinted.
namespace {
template <class Fade>
GLuint MakeDotTexture(int size, Fade fade) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float a = std::clamp(fade(std::sqrt(dx * dx + dy * dy)), 0.0f, 1.0f);
            uint8_t* p = &pixels[static_cast<std::size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}
}  // namespace

// Particles are soft round dots: white, fading out towards the rim, tinted per particle.
void GlRenderer::Impl::MakeParticleTexture() {
    particleTexture = MakeDotTexture(32, [](float r) { return (1 - r) * 3; });
}

// A halo is white light fading from the middle to nothing at the rim, smoothly enough that
// stretched along a blade it shows no edge.
void GlRenderer::Impl::MakeHaloTexture() {
    haloTexture = MakeDotTexture(64, [](float r) { return (1 - r) * std::abs(1 - r); });
}

// One walk over the live objects gathers what the frame draws; inactive branches and switched-off
// components are left out.
void GlRenderer::Impl::Collect(const GameObject& object, int cullingMask, const Vector3& eye) {
    if (!object.activeSelf() || object.destroying()) return;
    const int layer = object.layer();
    const bool seen = layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
    for (const auto& owned : object.components()) {
        const Component* component = owned.get();
        if (component->destroying()) continue;
        const SceneKind kind = kinds.Of(*component, Classify);
        switch (kind) {
            case SceneKind::kOther:
                break;
            case SceneKind::kSprite:
            case SceneKind::kMesh:
            case SceneKind::kSkinned:
            case SceneKind::kRenderer: {
                const auto* renderer = static_cast<const Renderer*>(component);
                if (seen && renderer->enabled()) AddRenderer(*renderer, kind, eye);
                break;
            }
            case SceneKind::kLight: {
                const auto* light = static_cast<const Light*>(component);
                if (light->enabled() && light->intensity > 0) lights.push_back(light);
                break;
            }
            case SceneKind::kParticles: {
                const auto* system = static_cast<const ParticleSystem*>(component);
                if (seen && system->enabled() && system->particleCount() > 0) particles.push_back(system);
                break;
            }
            case SceneKind::kCanvas: {
                const auto* canvas = static_cast<const Canvas*>(component);
                if (canvas->enabled() && canvas->isRootCanvas()) canvases.push_back(canvas);
                break;
            }
        }
    }
    for (const Transform* child : object.transform().children())
        Collect(child->gameObject(), cullingMask, eye);
}

void GlRenderer::Impl::AddRenderer(const Renderer& renderer, SceneKind kind, const Vector3& eye) {
    DrawItem item;
    item.model = renderer.transform().localToWorldMatrix();
    if (!Finite(item.model)) return;
    const Material* material = renderer.sharedMaterial();
    item.order = renderer.sortingOrder;
    if (kind == SceneKind::kSprite) {
        const auto* sprite = static_cast<const SpriteRenderer*>(&renderer);
        const Sprite* picture = sprite->sprite.get();
        if (picture == nullptr) return;
        const Bounds box = sprite->localBounds();
        if (!Finite(box.center) || !Finite(box.extents)) return;
        const Vector3 size = box.size();
        item.model = item.model * Matrix4x4::Translate(box.center) * Matrix4x4::Scale({size.x, size.y, 1});
        item.gpu = meshes.Get(Mesh::Primitive(PrimitiveType::Quad));
        item.texture = textures.Get(picture->texture.get());
        item.color = sprite->color * (material != nullptr ? material->color : Color::white);
        const Rect uv = picture->uvRect();
        item.uvTransform[0] = sprite->flipX ? -uv.width : uv.width;
        item.uvTransform[1] = sprite->flipY ? -uv.height : uv.height;
        item.uvTransform[2] = sprite->flipX ? uv.xMax() : uv.x;
        item.uvTransform[3] = sprite->flipY ? uv.yMax() : uv.y;
        item.lit = false;
        item.twoSided = true;
        item.queue = std::max(kTransparentQueue, material != nullptr ? material->renderQueue : 0);
    } else {
        Mesh* mesh = nullptr;
        if (kind == SceneKind::kMesh)
            mesh = static_cast<const MeshRenderer&>(renderer).mesh();
        else if (kind == SceneKind::kSkinned)
            mesh = static_cast<const SkinnedMeshRenderer&>(renderer).sharedMesh.get();
        item.gpu = meshes.Get(mesh);
        if (material != nullptr) {
            item.texture = textures.Get(material->mainTexture.get());
            item.color = material->color;
            item.uvTransform[0] = material->mainTextureScale.x;
            item.uvTransform[1] = material->mainTextureScale.y;
            item.uvTransform[2] = material->mainTextureOffset.x;
            item.uvTransform[3] = material->mainTextureOffset.y;
            item.lit = material->shader.find("Unlit") == std::string::npos;
            item.queue = material->renderQueue;
            item.emission[0] = material->GetFloat(kEmission);
            item.emission[1] = material->GetFloat(kEmissionCore);
            item.glow = material->GetFloat(kGlow);
            if (!std::isfinite(item.emission[0]) || !std::isfinite(item.emission[1])) item.emission[0] = 0;
            if (!std::isfinite(item.glow) || item.glow < 0 || mesh == nullptr) item.glow = 0;
            if (mesh != nullptr) item.local = mesh->bounds();
            if (material->HasProperty(kEmissionColor)) {
                const Color glow = material->GetColor(kEmissionColor);
                if (Finite(Vector3{glow.r, glow.g, glow.b})) {
                    item.emissionColor[0] = glow.r;
                    item.emissionColor[1] = glow.g;
                    item.emissionColor[2] = glow.b;
                }
            }
        } else {
            item.texture = textures.white();
        }
    }
    if (item.gpu == nullptr) return;
    const Matrix4x4 inverse = item.model.inverse();
    if (!Finite(inverse) || inverse.determinant() == 0) return;  // scaled to nothing: nothing to see
    // The normal matrix is the inverse transpose of the upper 3 x 3.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            item.normal[c * 3 + r] = inverse(c, r);
    item.mirrored = item.model.determinant() < 0;
    const Bounds box = renderer.bounds();
    item.centre = box.center;
    item.radius = box.extents.magnitude();
    item.box = GlShadowReach::WorldBox(item.gpu->local, item.model);
    const Vector3 centre{item.model.m[12], item.model.m[13], item.model.m[14]};
    item.distance = (centre - eye).sqrMagnitude();
    // A surface faded below full alpha blends with what is behind it, whatever its queue.
    const bool blended = item.queue >= kTransparentQueue || item.color.a < 1;
    std::vector<DrawItem>& list = blended ? transparent : opaque;
    item.sequence = static_cast<int>(list.size());
    list.push_back(item);
}

void GlRenderer::Impl::SetFrameUniforms(World& world, const Matrix4x4& viewProjection, const Vector3& eye) {
    const SceneRenderSettings& settings = world.GetSystem<SceneRenderSettings>();
    float fogMode = 0;
    if (settings.fog) fogMode = static_cast<float>(static_cast<int>(settings.fogMode));

    // The brightest few lights (sorted by ReadFrameLook), directional ones taking their place
    // like any other.
    int sunIndex = -1;
    float position[kMaxLights * 4] = {};
    float colour[kMaxLights * 4] = {};
    float spot[kMaxLights * 4] = {};
    int count = 0;
    for (const Light* light : lights) {
        if (count == kMaxLights) break;
        const Transform& t = light->transform();
        const Vector3 forward = t.forward();
        const Vector3 where = light->type == LightType::Directional ? forward : t.position();
        if (!Finite(where) || !Finite(forward) || !std::isfinite(light->intensity) ||
            !std::isfinite(light->range) || !std::isfinite(light->spotAngle))
            continue;
        float* p = &position[count * 4];
        p[0] = where.x;
        p[1] = where.y;
        p[2] = where.z;
        p[3] = light->type == LightType::Directional ? 0.0f : 1.0f;
        float* c = &colour[count * 4];
        c[0] = light->color.r * light->intensity;
        c[1] = light->color.g * light->intensity;
        c[2] = light->color.b * light->intensity;
        c[3] = light->range;
        float* s = &spot[count * 4];
        s[0] = forward.x;
        s[1] = forward.y;
        s[2] = forward.z;
        s[3] =
            light->type == LightType::Spot ? std::cos(light->spotAngle * 0.5f * 3.14159265f / 180.0f) : -2.0f;
        if (light == sun) sunIndex = count;
        ++count;
    }
    for (const Surface* program : {&shadowed, &plain, &shadowedUntextured, &plainUntextured}) {
        const Surface& su = *program;
        glUseProgram(su.program.id());
        glUniform1i(su.mainTex, 0);
        glUniformMatrix4fv(su.viewProjection, 1, GL_FALSE, viewProjection.m);
        glUniform3f(su.cameraPosition, eye.x, eye.y, eye.z);
        glUniform3f(su.ambient, settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
        glUniform4f(su.fog, fogMode, settings.fogStartDistance, settings.fogEndDistance, settings.fogDensity);
        glUniform3f(su.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
        glUniform1i(su.lightCount, count);
        glUniform1i(su.sunIndex, sunIndex);
        glUniformMatrix4fv(su.shadowMatrix, 1, GL_FALSE, shadow.shadowMatrix().m);
        glUniform1i(su.shadowMap, 1);
        glUniform3f(su.shadow, sunIndex >= 0 ? 1.0f : 0.0f, GlShadowMap::texel(), kShadowBias);
        glUniform4fv(su.lightPosition, kMaxLights, position);
        glUniform4fv(su.lightColor, kMaxLights, colour);
        glUniform4fv(su.lightSpot, kMaxLights, spot);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow.texture());
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::Impl::PlanSurfaces(const Matrix4x4& viewProjection, int width, int height) {
    shadowReach.Begin(sun != nullptr ? sun->transform().forward() : Vector3::down, shadow.depthSpan(),
                shadow.texelSize() * 2.5f, viewProjection, width, height);
    // Nine texels about a point are read, the farthest centres a texel and a half off on each axis.
    shadowReach.SetBias(kShadowBias * shadow.depthSpan(), shadow.texelSize() * 1.5f * std::sqrt(2.0f));
    if (sun != nullptr)
        for (std::size_t i = 0; i < opaque.size(); ++i)
            if (opaque[i].caster) shadowReach.AddCaster(static_cast<int>(i), opaque[i].box);
    for (std::vector<DrawItem>* list : {&opaque, &transparent}) {
        const bool isOpaque = list == &opaque;
        for (std::size_t i = 0; i < list->size(); ++i) {
            DrawItem& item = (*list)[i];
            item.seen = !shadowReach.ScreenRect(item.box).empty();
            item.shade = {};
            // Unlit surfaces get no sunlight to take away.
            // Nor do those wholly outside the map's reach (the shader leaves them lit).
            if (item.seen && item.lit && sun != nullptr && shadow.Reaches(item.centre, item.radius))
                item.shade = shadowReach.Receive(isOpaque ? static_cast<int>(i) : -1, item.box, item.gpu->convex, isOpaque);
        }
    }
}

void GlRenderer::Impl::DrawSky(const Camera& camera, const Matrix4x4& viewProjection, const Vector3& eye,
                               int width, int height) {
    constexpr int kMaxCovers = 4;
    GlSky::Cover covers[kMaxCovers];
    int count = 0;
    for (const DrawItem& item : opaque) {
        if (count == kMaxCovers) break;
        const int thin = item.gpu->rectangle;
        // A mirrored one-sided rectangle shows its other side; leave it to the depth test.
        if (!item.seen || thin < 0 || (item.mirrored && !item.twoSided)) continue;
        const Vector3* face = item.gpu->face;
        const Vector3 a = item.model.MultiplyPoint3x4(face[0]);
        const Vector3 front = Vector3::Cross(item.model.MultiplyPoint3x4(face[1]) - a,
                                             item.model.MultiplyPoint3x4(face[2]) - a);
        const Vector3 toEye = camera.orthographic ? -camera.transform().forward() : eye - a;
        if (!item.twoSided && !(Vector3::Dot(front, toEye) > 0)) continue;
        const Bounds& local = item.gpu->local;
        Vector3 u, v;
        u[(thin + 1) % 3] = local.extents[(thin + 1) % 3];
        v[(thin + 2) % 3] = local.extents[(thin + 2) % 3];
        covers[count++] = {item.model.MultiplyPoint3x4(local.center), item.model.MultiplyVector(u),
                           item.model.MultiplyVector(v)};
    }
    int bottom = 0, top = 0;
    GlSky::CoveredRows(viewProjection, width, height, covers, count, bottom, top);
    if (bottom + top >= height) return;
    const bool cut = bottom > 0 || top > 0;
    if (cut) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, bottom, width, height - bottom - top);
    }
    sky.Draw(skyColors, viewProjection, eye, emptyVao);
    if (cut) glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Impl::DrawItems(const std::vector<DrawItem>& items) {
    GLuint boundVao = 0;
    GLuint boundTexture = 0;
    int cull = -1;
    int mirrored = -1;
    // What the program in use has been given; forgotten when the program changes.
    const Surface* current = nullptr;
    int lit = -1;
    float emission[2] = {-1, -1};
    float emissionColor[3] = {-1, -1, -1};
    glActiveTexture(GL_TEXTURE0);
    auto draw = [&](const DrawItem& item, const Surface& su) {
        if (current != &su) {
            glUseProgram(su.program.id());
            current = &su;
            lit = -1;
            emission[0] = emission[1] = -1;
            emissionColor[0] = emissionColor[1] = emissionColor[2] = -1;
        }
        if (lit != (item.lit ? 1 : 0)) {
            lit = item.lit ? 1 : 0;
            glUniform1f(su.lit, item.lit ? 1.0f : 0.0f);
        }
        if (item.emission[0] != emission[0] || item.emission[1] != emission[1]) {
            emission[0] = item.emission[0];
            emission[1] = item.emission[1];
            glUniform2fv(su.emission, 1, emission);
        }
        if (std::memcmp(emissionColor, item.emissionColor, sizeof emissionColor) != 0) {
            std::memcpy(emissionColor, item.emissionColor, sizeof emissionColor);
            glUniform3fv(su.emissionColor, 1, emissionColor);
        }
        glUniformMatrix4fv(su.model, 1, GL_FALSE, item.model.m);
        glUniformMatrix3fv(su.normalMatrix, 1, GL_FALSE, item.normal);
        glUniform4f(su.color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform4fv(su.uvTransform, 1, item.uvTransform);
        glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    };
    int sent = 0;
    for (const DrawItem& item : items) {
        if (!item.seen) continue;
        if (++sent % kSurfacesPerFlush == 0) glFlush();
        if (item.gpu->vao != boundVao) glBindVertexArray(boundVao = item.gpu->vao);
        if (item.texture != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = item.texture);
        if (cull != (item.twoSided ? 0 : 1)) {
            cull = item.twoSided ? 0 : 1;
            if (cull != 0)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        // Front faces wind clockwise on screen in the engine's left-handed space.
        if (mirrored != (item.mirrored ? 1 : 0)) {
            mirrored = item.mirrored ? 1 : 0;
            glFrontFace(item.mirrored ? GL_CCW : GL_CW);
        }
        const bool textured = item.texture != textures.white();
        const Surface& plainSurface = textured ? plain : plainUntextured;
        const Surface& shadowedSurface = textured ? shadowed : shadowedUntextured;
        switch (item.shade.shade) {
            case GlShadowReach::Shade::kPlain:
                draw(item, plainSurface);
                break;
            case GlShadowReach::Shade::kShadowed:
                draw(item, shadowedSurface);
                break;
            case GlShadowReach::Shade::kSplit: {
                // The same vertices give the same depths, so the second draw passes LEQUAL
                // wherever the first one showed.
                draw(item, plainSurface);
                glEnable(GL_SCISSOR_TEST);
                for (int i = 0; i < item.shade.count; ++i) {
                    const GlShadowReach::Rect& r = item.shade.rects[i];
                    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
                    draw(item, shadowedSurface);
                }
                glDisable(GL_SCISSOR_TEST);
                break;
            }
        }
    }
    glBindVertexArray(0);
}

void GlRenderer::Impl::DrawParticles(const Matrix4x4& viewProjection, const Camera& camera) {
    if (particles.empty()) return;
    const Vector3 right = camera.transform().right();
    const Vector3 up = camera.transform().up();
    batch.Begin(viewProjection);
    batch.Use(particleTexture);
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const ParticleSystem* system : particles) {
        for (const Particle& p : system->particles()) {
            const Vector3 at = system->WorldPosition(p);
            const float half = p.size * 0.5f;
            if (!Finite(at) || !std::isfinite(half) || half <= 0) continue;
            const Vector3 r = right * half;
            const Vector3 u = up * half;
            const Vector3 corners[4] = {at - r - u, at + r - u, at + r + u, at - r + u};
            batch.Quad(corners, uv, p.color);
        }
    }
    batch.Flush();
}

void GlRenderer::Impl::CollectHalos(const RenderOptions& options) {
    halos.clear();
    if (!options.halos) return;
    for (const std::vector<DrawItem>* list : {&opaque, &transparent})
        for (const DrawItem& item : *list)
            if (item.glow > 0) halos.push_back({item.model, item.local, item.color, item.glow});
}

// Each glowing surface gets a soft band of its colour, added to what lies behind it: a quad
// facing the camera along the surface's long (local y) axis, with round ends, reaching `glow`
// beyond the surface. Three quads of one texture: the two ends take its halves, the middle its
// centre line stretched, so the falloff is the same all round at any length.
void GlRenderer::Impl::DrawHalos(const Matrix4x4& viewProjection, const Camera& camera) {
    if (halos.empty()) return;
    const Transform& eye = camera.transform();
    batch.Begin(viewProjection);
    batch.Use(haloTexture);
    for (const Halo& halo : halos) {
        const Vector3 centre = halo.model.MultiplyPoint3x4(halo.local.center);
        const Vector3 axis = halo.model.MultiplyVector({0, halo.local.extents.y, 0});
        const float radius = std::max(halo.model.MultiplyVector({halo.local.extents.x, 0, 0}).magnitude(),
                                      halo.model.MultiplyVector({0, 0, halo.local.extents.z}).magnitude());
        float half = axis.magnitude();
        const Vector3 view = camera.orthographic ? eye.forward() : (centre - eye.position()).normalized();
        Vector3 along = half > 1e-5f ? axis / half : eye.up();
        Vector3 side = Vector3::Cross(along, view).normalized();
        if (side.sqrMagnitude() < 0.5f) {  // seen end on: a round glow
            along = eye.up();
            side = eye.right();
            half = 0;
        }
        const float reach = radius + halo.glow;
        if (!Finite(centre) || !Finite(along) || !std::isfinite(reach) || reach <= 0) continue;
        side = side * reach;
        const Vector3 end = along * reach;
        const Vector3 a = centre - along * half;
        const Vector3 b = centre + along * half;
        const Color& colour = halo.color;
        const Vector3 low[4] = {a - end - side, a - end + side, a + side, a - side};
        const Vector2 lowUv[4] = {{0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}};
        batch.Quad(low, lowUv, colour);
        const Vector3 mid[4] = {a - side, a + side, b + side, b - side};
        const Vector2 midUv[4] = {{0, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0.5f}};
        batch.Quad(mid, midUv, colour);
        const Vector3 high[4] = {b - side, b + side, b + end + side, b + end - side};
        const Vector2 highUv[4] = {{0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}};
        batch.Quad(high, highUv, colour);
    }
    batch.Flush();
}

void GlRenderer::Impl::DrawDebugLines(World& world, const Matrix4x4& viewProjection) {
    const DebugDraw* debug = world.FindSystem<DebugDraw>();
    if (debug == nullptr || debug->lines().empty()) return;
    glDisable(GL_DEPTH_TEST);
    batch.Begin(viewProjection, GL_LINES);
    batch.Use(textures.white());
    for (const DebugDraw::Line& line : debug->lines())
        if (Finite(line.from) && Finite(line.to)) batch.Line(line.from, line.to, line.color);
    batch.Flush();
}

// Each pass reads the image drawn so far (copied into a texture) and draws over the whole view.
void GlRenderer::Impl::DrawImagePasses(World& world, const Camera& camera, int width, int height) {
    bool any = false;
    for (const Ref<Material>& pass : camera.imagePasses)
        any = any || static_cast<bool>(pass);
    if (!any) return;
    glActiveTexture(GL_TEXTURE0);
    if (sceneCopy == 0) glGenTextures(1, &sceneCopy);
    glBindTexture(GL_TEXTURE_2D, sceneCopy);
    if (sceneCopyWidth != width || sceneCopyHeight != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        sceneCopyWidth = width;
        sceneCopyHeight = height;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(imagePass.id());
    glUniform1i(pu.mainTex, 0);
    glUniform1i(pu.passTex, 1);
    glBindVertexArray(emptyVao);
    for (const Ref<Material>& ref : camera.imagePasses) {
        const Material* material = ref.get();
        if (material == nullptr) continue;
        if (GlDepthFog::IsDepthFog(*material)) {
            // Without the camera's depth there is nothing to fog by: the pass is left out.
            if (!depthFog.hasDepth()) continue;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, sceneCopy);
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
            depthFog.Draw(*material, camera, world.GetSystem<SceneRenderSettings>(), sceneCopy, emptyVao);
            glUseProgram(imagePass.id());
            glBindVertexArray(emptyVao);
            continue;
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textures.Get(material->mainTexture.get()));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneCopy);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
        glUniform4f(pu.color, material->color.r, material->color.g, material->color.b, material->color.a);
        glUniform4f(pu.uvTransform, material->mainTextureScale.x, material->mainTextureScale.y,
                    material->mainTextureOffset.x, material->mainTextureOffset.y);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
}

void GlRenderer::Impl::DrawScene(World& world, Camera& camera, int width, int height,
                                 const RenderOptions& options) {
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Matrix4x4 projection =
        camera.ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height));
    const Matrix4x4 viewProjection = projection * view;
    const Vector3 eye = camera.transform().position();
    if (!Finite(viewProjection) || !Finite(eye)) return;

    // Opaque surfaces front to back, so the depth test spares the shading of what is hidden (the
    // software driver spends most of a frame shading pixels); transparent ones back to front.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.sequence < b.sequence;
    });
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.sequence < b.sequence;
    });

    // Which surfaces the shadows reach decides which casters the map needs.
    if (sun != nullptr) MarkCasters();
    PlanSurfaces(viewProjection, width, height);
    if (sun != nullptr) DrawShadowMap();
    SetFrameUniforms(world, viewProjection, eye);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    // Nothing of the scene shows where the interface lays opaque colour over it.
    ui.DrawOpaqueMask();
    DrawItems(opaque);
    // The sky after the opaque surfaces: only what they left uncovered is shaded.
    if (skyOn) DrawSky(camera, viewProjection, eye, width, height);
    glFlush();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(transparent);
    glDisable(GL_CULL_FACE);
    if (!halos.empty()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // light adds up
        DrawHalos(viewProjection, camera);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    DrawParticles(viewProjection, camera);
    if (options.debugLines) DrawDebugLines(world, viewProjection);
    glDepthMask(GL_TRUE);
    if (depthFog.drawingScene()) depthFog.EndScene(target, width, height);
    DrawImagePasses(world, camera, width, height);
}

void GlRenderer::Impl::ReadFrameLook(World& world, const Camera& camera, const RenderOptions& options) {
    const SceneRenderSettings& settings = world.GetSystem<SceneRenderSettings>();
    InsertionSort(lights, [](const Light* a, const Light* b) { return a->intensity > b->intensity; });
    sun = nullptr;
    if (options.shadows && settings.shadows && std::isfinite(settings.shadowDistance) && settings.shadowDistance > 0) {
        for (std::size_t i = 0; i < lights.size() && i < static_cast<std::size_t>(kMaxLights); ++i) {
            const Light* light = lights[i];
            if (light->type == LightType::Directional && light->shadows && Finite(light->transform().forward())) {
                sun = light;
                break;
            }
        }
    }
    if (sun != nullptr) {
        // The square of ground the shadows cover starts at the camera and reaches ahead of it.
        const Transform& eye = camera.transform();
        const float size = settings.shadowDistance;
        const Vector3 focus = eye.position() + eye.forward() * (size * 0.5f);
        if (!Finite(focus) || !shadow.Place(sun->transform().forward(), focus, size)) sun = nullptr;
    }
    const Material* skybox = settings.skybox.get();
    skyOn = skybox != nullptr;
    if (skyOn) skyColors = GlSky::ColorsOf(*skybox, settings);
}

// Unlit surfaces (markers, glows) cast no shadow, nor does what lies outside the map, nor a flat
// surface lit by the sun from its front: the map keeps far sides only, and it has none.
void GlRenderer::Impl::MarkCasters() {
    const Matrix4x4& light = shadow.lightViewProjection();
    for (DrawItem& item : opaque) {
        item.caster = item.lit && shadow.Reaches(item.centre, item.radius);
        if (!item.caster || !item.gpu->flat) continue;
        Vector2 corner[3];
        for (int i = 0; i < 3; ++i) {
            const Vector3 world = item.model.MultiplyPoint3x4(item.gpu->face[i]);
            const Vector4 clip = light * Vector4{world.x, world.y, world.z, 1};
            corner[i] = {clip.x, clip.y};  // the sun's view is orthographic: w is 1
        }
        // Twice the signed area as the sun sees it: positive when counter-clockwise.
        const float area = (corner[1].x - corner[0].x) * (corner[2].y - corner[0].y) -
                           (corner[2].x - corner[0].x) * (corner[1].y - corner[0].y);
        // Front faces wind clockwise, or counter-clockwise when mirrored; the map culls them.
        const bool front = item.mirrored ? area > 1e-9f : area < -1e-9f;
        if (front) item.caster = false;
    }
}

void GlRenderer::Impl::DrawShadowMap() {
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    shadow.Begin();
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        const DrawItem& item = opaque[i];
        if (item.caster && shadowReach.Used(static_cast<int>(i)))
            shadow.DrawCaster(item.model, item.gpu->vao, item.gpu->indexCount, item.mirrored);
    }
    shadow.End(static_cast<GLuint>(bound), viewport[2], viewport[3]);
}

bool GlRenderer::Impl::WantsDepthScene(const Camera& camera) const {
    if (!camera.depthTexture) return false;
    for (const Ref<Material>& pass : camera.imagePasses)
        if (pass && GlDepthFog::IsDepthFog(*pass)) return true;
    return false;
}

// Everything the frame would send to GL, in the order it would: the same inputs give the same
// picture. The interface, particles and overlays go through the batch with GL held back, so
// they are read exactly as they would be drawn.
uint64_t GlRenderer::Impl::Signature(World& world, const Camera* camera, int width, int height,
                                     const RenderOptions& options) {
    FrameSignature s;
    s.Add(width, height, options.debugLines, camera != nullptr);
    s.AddText(options.overlayText);
    if (camera != nullptr) {
        const Matrix4x4 viewProjection =
            camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
            camera->worldToCameraMatrix();
        s.Add(camera->backgroundColor, viewProjection, camera->transform().position());
        const SceneRenderSettings& f = world.GetSystem<SceneRenderSettings>();
        s.Add(f.ambientLight, f.fog, f.fogMode, f.fogStartDistance, f.fogEndDistance, f.fogDensity,
              f.fogColor);
        s.Add(sun != nullptr, skyOn);
        if (sun != nullptr) s.Add(shadow.shadowMatrix());
        if (skyOn) s.Add(skyColors.top, skyColors.horizon, skyColors.ground, skyColors.exponent);
        for (const Light* light : lights)
            s.Add(light->type, light->color, light->intensity, light->range, light->spotAngle,
                  light->transform().position(), light->transform().forward());
        for (const std::vector<DrawItem>* list : {&opaque, &transparent}) {
            s.Add(list->size());
            for (const DrawItem& item : *list)
                s.Add(item.model, item.gpu->vao, item.gpu->indexCount, item.texture, item.color,
                      item.uvTransform, item.lit, item.twoSided, item.queue, item.order, item.emission,
                      item.emissionColor);
        }
        batch.BeginSignature(s);
        DrawHalos(viewProjection, *camera);
        DrawParticles(viewProjection, *camera);
        batch.EndSignature();
        if (options.debugLines)
            if (const DebugDraw* debug = world.FindSystem<DebugDraw>())
                for (const DebugDraw::Line& line : debug->lines())
                    s.Add(line.from, line.to, line.color);
        for (const Ref<Material>& ref : camera->imagePasses) {
            const Material* material = ref.get();
            s.Add(material != nullptr);
            if (material != nullptr)
                s.Add(textures.Get(material->mainTexture.get()), material->color, material->mainTextureScale,
                      material->mainTextureOffset);
            if (material != nullptr && GlDepthFog::IsDepthFog(*material))
                s.Add(camera->depthTexture, material->GetColor(GlDepthFog::kFogColor), GlDepthFog::RangeOf(*material, f),
                      camera->nearClipPlane, camera->farClipPlane, camera->orthographic);
        }
    }
    batch.BeginSignature(s);
    ui.SetScreen(width, height, frame);
    if (const ScreenOverlay* overlay = world.FindSystem<ScreenOverlay>()) ui.DrawOverlay(*overlay);
    ui.DrawCanvases(canvases);
    if (!options.overlayText.empty()) ui.DrawCornerText(options.overlayText);
    batch.EndSignature();
    // Last, so that uploads made while reading the frame count.
    s.Add(textures.uploads(), meshes.uploads(), texts.renders());
    return s.value();
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string& error) {
    if (impl_->ready) return true;
    return impl_->Init(error);
}

bool GlRenderer::Render(World& world, int width, int height, const RenderOptions& options) {
    Impl& im = *impl_;
    if (!im.ready || width < 1 || height < 1) return false;
    ++im.frame;
    im.opaque.clear();
    im.transparent.clear();
    im.lights.clear();
    im.particles.clear();
    im.canvases.clear();

    CameraRegistry& cameras = world.GetSystem<CameraRegistry>();
    Camera* camera = cameras.main();
    if (camera == nullptr) {
        for (Camera* c : cameras.cameras()) {
            if (c->enabled() && c->gameObject().activeInHierarchy()) {
                camera = c;
                break;
            }
        }
    }
    const int mask = camera != nullptr ? camera->cullingMask : 0;
    const Vector3 eye = camera != nullptr ? camera->transform().position() : Vector3{};
    for (Scene* scene : {&world.activeScene(), &world.persistentScene()})
        for (const GameObject* root : scene->roots())
            im.Collect(*root, mask, eye);

    // Asking for lines switches their collection on (the game session drops expired ones).
    if (options.debugLines && !world.GetSystem<DebugDraw>().enabled())
        world.GetSystem<DebugDraw>().SetEnabled(true);
    im.sun = nullptr;
    im.skyOn = false;
    if (camera != nullptr) im.ReadFrameLook(world, *camera, options);

    im.CollectHalos(options);
    const uint64_t signature = im.Signature(world, camera, width, height, options);
    const bool draw = !im.showing || signature != im.shown;
    im.shown = signature;
    im.showing = true;
    if (draw) {
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        im.target = static_cast<GLuint>(bound);
        im.depthFog.Reset();
        // A camera whose passes read its depth draws into textures of its own first.
        if (camera != nullptr && im.WantsDepthScene(*camera)) im.depthFog.BeginScene(width, height);
        glViewport(0, 0, width, height);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        const Color background = camera != nullptr ? camera->backgroundColor : Color::black;
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (camera != nullptr) {
            cameras.SetCurrent(camera);
            im.DrawScene(world, *camera, width, height, options);
            // A scene cut short still hands its picture back to the framebuffer.
            if (im.depthFog.drawingScene()) im.depthFog.EndScene(im.target, width, height);
            cameras.SetCurrent(nullptr);
        }

        im.ui.Begin(width, height, im.frame);
        if (const ScreenOverlay* overlay = world.FindSystem<ScreenOverlay>()) im.ui.DrawOverlay(*overlay);
        im.ui.DrawCanvases(im.canvases);
        if (!options.overlayText.empty()) im.ui.DrawCornerText(options.overlayText);
        im.ui.End();
        glDisable(GL_BLEND);
        glUseProgram(0);
    }
    if (im.frame % kSweepInterval == 0) {
        im.textures.Sweep();
        im.meshes.Sweep();
    }
    if (im.frame % 30 == 0) im.texts.Sweep(im.frame);
    return draw;
}

void GlRenderer::Invalidate() {
    impl_->showing = false;
}

std::size_t GlRenderer::cachedTextureCount() const {
    return impl_->textures.size() + impl_->texts.size();
}
std::size_t GlRenderer::cachedMeshCount() const {
    return impl_->meshes.size();
}

std::vector<uint8_t> ReadPixels(int width, int height) {
    std::vector<uint8_t> pixels;
    if (width < 1 || height < 1) return pixels;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    pixels.resize(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL gives the bottom row first.
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    return pixels;
}

}  // namespace ff::app
