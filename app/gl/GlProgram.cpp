/*
 * Compiles two shader bodies and links them into one GL program, which replaces the one held
 * before. Each failure path deletes the GL objects made so far and hands the driver's log back in
 * `error`. A GL context must be current for building, and for destroying an object that holds a
 * program.
 */
#include "app/gl/GlProgram.h"

#include <string>
#include <vector>

namespace ff::app {

namespace {

// The driver's message for a shader or a program (the two have their own pair of calls).
template <class GetParameter, class GetLog>
std::string InfoLog(GLuint id, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    getParameter(id, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing NUL and is 0 without a log; one zero byte then still
    // reads as an empty string.
    std::vector<char> words(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    getLog(id, static_cast<GLsizei>(words.size()), nullptr, words.data());
    return words.data();
}

GLuint Compile(GLenum stage, std::string_view body, bool es, std::string& log) {
    // GLSL wants #version ahead of all other code, so a body may open with #define lines.
    const std::string source = std::string(GlProgram::VersionLine(es)) + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const char* GlProgram::VersionLine(bool es) {
    return es ? "#version 300 es\n" : "#version 330 core\n";
}

GlProgram::~GlProgram() {
    if (id_ != 0) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                      bool es, std::string& error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, es, log);
    if (vs == 0) {
        error = "shader '" + std::string(name) + "', vertex stage: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, es, log);
    if (fs == 0) {
        glDeleteShader(vs);
        error = "shader '" + std::string(name) + "', fragment stage: " + log;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Still attached, the shaders are only flagged here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string linkLog = InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program);
        error = "shader '" + std::string(name) + "' does not link: " + linkLog;
        return false;
    }
    // Reached only after a good link, so a failed rebuild keeps the earlier program; uniform
    // locations must be read again after a successful one.
    if (id_ != 0) glDeleteProgram(id_);
    id_ = program;
    return true;
}

}  // namespace ff::app
