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

// Collects textured, coloured triangles (or lines) that share a texture and draws them in one
// call with the flat program: the interface, overlays, particles and debug lines. The vertex
// buffer is kept and refilled, so a frame allocates nothing once it has grown.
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

    void Init(const GlProgram& flat);
    // Starts a run of drawing with this matrix (pixels to clip space, or the camera's).
    void Begin(const Matrix4x4& matrix, GLenum primitive = GL_TRIANGLES);
    // Switches texture, drawing what was collected with the old one first.
    void Use(GLuint texture);
    // Corners counter-clockwise from the bottom-left, with their texture coordinates.
    void Quad(const Vector3 corners[4], const Vector2 uv[4], const Color& color);
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector2& ua, const Vector2& ub,
                  const Vector2& uc, const Color& color);
    void Line(const Vector3& from, const Vector3& to, const Color& color);
    void Flush();
    // Until EndSignature nothing reaches GL: what would be drawn goes into `signature` instead.
    void BeginSignature(FrameSignature& signature) { signature_ = &signature; }
    void EndSignature() { signature_ = nullptr; }

private:
    void Push(const Vector3& p, const Vector2& uv, const Color& c);

    const GlProgram* program_ = nullptr;
    GLint matrixUniform_ = -1;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLsizeiptr capacity_ = 0;
    GLenum primitive_ = GL_TRIANGLES;
    GLuint texture_ = 0;
    std::vector<Vertex> vertices_;
    FrameSignature* signature_ = nullptr;
};

}  // namespace ff::app
