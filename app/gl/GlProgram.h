#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace ff::app {

// A linked shader program. Sources are written without their #version line, which is put in
// front for the context at hand: "#version 330 core" on desktop GL, "#version 300 es" on ES,
// so every shader stays within what OpenGL ES 3.0 accepts.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's words in `error`.
    [[nodiscard]] bool Build(std::string_view name, std::string_view vertexBody,
                             std::string_view fragmentBody, bool es, std::string& error);

    [[nodiscard]] GLuint id() const { return id_; }
    // -1 when the program has no such uniform (the GL then ignores the writes).
    [[nodiscard]] GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    // The version line for the current context.
    [[nodiscard]] static const char* VersionLine(bool es);

private:
    GLuint id_ = 0;
};

}  // namespace ff::app
