#include "app/gl/GlBatch.h"

#include "app/gl/FrameSignature.h"
#include "app/gl/GlProgram.h"

namespace ff::app {

GlBatch::~GlBatch() {
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

void GlBatch::Init(const GlProgram& flat) {
    program_ = &flat;
    matrixUniform_ = flat.Uniform("uMatrix");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    vertices_.reserve(4096);
}

void GlBatch::Begin(const Matrix4x4& matrix, GLenum primitive) {
    if (signature_ != nullptr) {
        signature_->Add(matrix);
        signature_->Add(primitive);
        return;
    }
    Flush();
    primitive_ = primitive;
    glUseProgram(program_->id());
    glUniformMatrix4fv(matrixUniform_, 1, GL_FALSE, matrix.m);
}

void GlBatch::Use(GLuint texture) {
    if (signature_ != nullptr) {
        signature_->Add(texture);
        return;
    }
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

void GlBatch::Push(const Vector3& p, const Vector2& uv, const Color& c) {
    const Vertex vertex{p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
    if (signature_ != nullptr) {
        signature_->Add(vertex);
        return;
    }
    vertices_.push_back(vertex);
}

void GlBatch::Quad(const Vector3 corners[4], const Vector2 uv[4], const Color& color) {
    Push(corners[0], uv[0], color);
    Push(corners[1], uv[1], color);
    Push(corners[2], uv[2], color);
    Push(corners[0], uv[0], color);
    Push(corners[2], uv[2], color);
    Push(corners[3], uv[3], color);
}

void GlBatch::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector2& ua,
                       const Vector2& ub, const Vector2& uc, const Color& color) {
    Push(a, ua, color);
    Push(b, ub, color);
    Push(c, uc, color);
}

void GlBatch::Line(const Vector3& from, const Vector3& to, const Color& color) {
    Push(from, {0, 0}, color);
    Push(to, {0, 0}, color);
}

void GlBatch::Flush() {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glDrawArrays(primitive_, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
}

}  // namespace ff::app
