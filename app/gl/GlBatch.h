#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ff::app {

class FrameSignature;
class GlProgram;

// Collects textured, coloured triangles (or lines) and draws them with the flat program (or,
// for the plain white texture, one that samples nothing), one call per run of one texture: the interface,
// overlays, particles and debug lines. A run of drawing (Begin to Flush) goes up to GL in one upload, into
// the next of a few buffers in turn: the software driver waits for everything drawn so far before it lets a
// buffer that is still to be read be written again, so refilling one buffer for each texture cost a wait
// each. The vertex arrays are kept, so a frame allocates nothing once they have grown.
class GlBatch {
public:
    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
    };

    GlBatch() = default;
    ~GlBatch();
    GlBatch(const GlBatch&) = delete;
    GlBatch& operator=(const GlBatch&) = delete;

    // `plain` draws the runs of `white` (a texture of one white texel): the colour alone.
    void Init(const GlProgram& flat, const GlProgram& plain, GLuint white);
    // Starts a run of drawing with this matrix (pixels to clip space, or the camera's).
    void Begin(const Matrix4x4& matrix, GLenum primitive = GL_TRIANGLES);
    // Switches texture; what was collected goes with the old one.
    void Use(GLuint texture);
    // Corners counter-clockwise from the bottom-left, with their texture coordinates.
    void Quad(const Vector3 corners[4], const Vector2 uv[4], const Color& color);
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector2& ua, const Vector2& ub,
                  const Vector2& uc, const Color& color);
    void Line(const Vector3& from, const Vector3& to, const Color& color);
    // Draws what was collected since Begin.
    void Flush();
    // Until EndSignature nothing reaches GL: what would be drawn goes into `signature` instead.
    void BeginSignature(FrameSignature& signature) { signature_ = &signature; }
    void EndSignature() { signature_ = nullptr; }

private:
    static constexpr int kBuffers = 4;
    struct Run {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    void Push(const Vector3& p, const Vector2& uv, const Color& c);
    // Ends the current texture's run.
    void EndRun();

    const GlProgram* program_ = nullptr;
    const GlProgram* plain_ = nullptr;
    GLint matrixUniform_ = -1;
    GLint plainMatrixUniform_ = -1;
    GLuint white_ = 0;
    GLuint vaos_[kBuffers] = {};
    GLuint vbos_[kBuffers] = {};
    int next_ = 0;
    GLenum primitive_ = GL_TRIANGLES;
    GLuint texture_ = 0;
    std::size_t runStart_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    FrameSignature* signature_ = nullptr;
};

}  // namespace ff::app
