#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

#include "app/gl/GlProgram.h"
#include "engine/math/Vector2.h"

namespace ff {
class Camera;
class Material;
class SceneRenderSettings;
}  // namespace ff

namespace ff::app {

// A camera's fog pass by depth (an image pass whose material's shader is named kShader):
// the camera that renders a depth texture draws its scene into colour and depth textures of
// its own here, which go to the framebuffer before its passes run; the pass then blends the
// image towards its material's "_FogColor" between "_FogStart" and "_FogEnd" metres of view
// depth (the scene's linear fog range where the material has none).
class GlDepthFog {
public:
    static constexpr std::string_view kShader = "Hidden/DepthFog";
    static constexpr const char* kFogColor = "_FogColor";
    static constexpr const char* kFogStart = "_FogStart";
    static constexpr const char* kFogEnd = "_FogEnd";
    [[nodiscard]] static bool IsDepthFog(const Material& pass);
    // The fog range of a pass, in metres of view depth.
    [[nodiscard]] static Vector2 RangeOf(const Material& pass, const SceneRenderSettings& settings);

    GlDepthFog() = default;
    ~GlDepthFog();
    GlDepthFog(const GlDepthFog&) = delete;
    GlDepthFog& operator=(const GlDepthFog&) = delete;

    // `passVertex` is the image passes' full-view triangle.
    [[nodiscard]] bool Init(const char* passVertex, bool es, std::string& error);

    // Draws what follows into the scene textures (made or resized as needed). False, with
    // `framebuffer` still bound, when they cannot be made.
    bool BeginScene(int width, int height);
    // Copies the scene's colour to `framebuffer`, bound from then on.
    void EndScene(GLuint framebuffer, int width, int height);
    // Between a BeginScene that worked and its EndScene.
    [[nodiscard]] bool drawingScene() const { return inScene_; }
    // The last EndScene left a depth texture to read.
    [[nodiscard]] bool hasDepth() const { return drawn_; }

    // Draws the pass over the whole view; `image` holds the picture so far (on unit 0).
    void Draw(const Material& pass, const Camera& camera, const SceneRenderSettings& settings, GLuint image,
              GLuint vao);
    // Forgets the last scene, so a camera without depth does not read an old one.
    void Reset() { drawn_ = inScene_ = false; }

private:
    GlProgram program_;
    GLint uMainTex_ = -1, uDepthTex_ = -1, uFogColor_ = -1, uRange_ = -1, uClip_ = -1;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool inScene_ = false;
    bool drawn_ = false;
};

}  // namespace ff::app
