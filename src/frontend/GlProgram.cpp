/*
 * Compiles a vertex and a fragment shader, links them into one program and returns the driver's
 * log as text when a step fails. In build(), both compile() calls write to one error string, and
 * linking goes ahead only while that string is empty. A GL context must be current for these
 * calls, and for the destructor once a program exists.
 */
#include "frontend/GlProgram.h"

#include <vector>

namespace qb {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL reports 0 when there is no log; the single zero byte then still reads as an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return text.data();
}

GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    // The head goes first because #version must come before any other code. The null lengths below
    // make GL read each part up to its terminating zero.
    const char* parts[] = {kShaderHead, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // Written only on failure, so a good fragment shader leaves the vertex shader's message
    // standing.
    if (!ok) error = infoLog(shader, false);
    return shader;
}

} // namespace

bool softwareRendered() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("swrast") != std::string::npos;
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

std::string GlProgram::build(const char* vertexSource, const char* fragmentSource) {
    std::string error;
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (error.empty()) {
        program_ = glCreateProgram();
        glAttachShader(program_, vertex);
        glAttachShader(program_, fragment);
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) error = infoLog(program_, true);
    }
    // An attached shader is only marked here; GL frees it along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return error;
}

} // namespace qb
