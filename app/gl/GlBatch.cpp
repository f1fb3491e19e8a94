/*
 * Vertices pile up in one CPU array while runs note which stretch of it belongs to which texture;
 * Flush uploads the array once and issues one draw per run. Init has to come first, then Begin,
 * any mix of Use and shapes, and Flush. While a signature is set, Begin, Use and Push hand their
 * arguments to it and leave the batch's own state alone, so the digest follows the same calls as a
 * real draw.
 */
#include "app/gl/GlBatch.h"

#include "app/gl/FrameSignature.h"
#include "app/gl/GlProgram.h"

namespace ff::app {

GlBatch::~GlBatch() {
    // Init generates each set of names in one call, so the first name answers for all of them.
    if (vbos_[0] != 0) glDeleteBuffers(kBuffers, vbos_);
    if (vaos_[0] != 0) glDeleteVertexArrays(kBuffers, vaos_);
}

void GlBatch::Init(const GlProgram& flat, const GlProgram& plain, GLuint white) {
    program_ = &flat;
    plain_ = &plain;
    white_ = white;
    matrixUniform_ = flat.Uniform("uMatrix");
    plainMatrixUniform_ = plain.Uniform("uMatrix");
    glGenVertexArrays(kBuffers, vaos_);
    glGenBuffers(kBuffers, vbos_);
    for (int i = 0; i < kBuffers; ++i) {
        glBindVertexArray(vaos_[i]);
        glBindBuffer(GL_ARRAY_BUFFER, vbos_[i]);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
    }
    glBindVertexArray(0);
    vertices_.reserve(4096);
    runs_.reserve(64);
}

void GlBatch::Begin(const Matrix4x4& matrix, GLenum primitive) {
    if (signature_ != nullptr) {
        signature_->Add(matrix);
        signature_->Add(primitive);
        return;
    }
    // Whatever is still pending belongs to the old matrix and primitive, so it is drawn before
    // either changes.
    Flush();
    primitive_ = primitive;
    // Flush may use either program, so both get the matrix; the flat one goes last because Flush
    // takes it to be current.
    glUseProgram(plain_->id());
    glUniformMatrix4fv(plainMatrixUniform_, 1, GL_FALSE, matrix.m);
    glUseProgram(program_->id());
    glUniformMatrix4fv(matrixUniform_, 1, GL_FALSE, matrix.m);
}

void GlBatch::Use(GLuint texture) {
    if (signature_ != nullptr) {
        signature_->Add(texture);
        return;
    }
    if (texture == texture_) return;
    EndRun();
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

// Splits the quad along the diagonal from corner 0 to corner 2; both triangles keep the winding of
// the corners.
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

void GlBatch::EndRun() {
    // Six vertices under one texture and six under the next give runs (0, 6) and (6, 6); a texture
    // switch with nothing pushed since adds no run.
    if (vertices_.size() > runStart_)
        runs_.push_back({texture_, static_cast<GLint>(runStart_), static_cast<GLsizei>(vertices_.size() - runStart_)});
    runStart_ = vertices_.size();
}

void GlBatch::Flush() {
    EndRun();
    if (!runs_.empty()) {
        const int slot = next_;
        next_ = (next_ + 1) % kBuffers;
        glBindVertexArray(vaos_[slot]);
        glBindBuffer(GL_ARRAY_BUFFER, vbos_[slot]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        const GlProgram* used = program_;
        for (const Run& run : runs_) {
            const GlProgram* program = run.texture == white_ ? plain_ : program_;
            if (program != used) glUseProgram((used = program)->id());
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glDrawArrays(primitive_, run.first, run.count);
        }
        if (used != program_) glUseProgram(program_->id());
        glBindVertexArray(0);
    }
    // texture_ outlives the flush, so a later Use of the same texture returns early and the new
    // vertices still get the right one.
    vertices_.clear();
    runs_.clear();
    runStart_ = 0;
}

}  // namespace ff::app
