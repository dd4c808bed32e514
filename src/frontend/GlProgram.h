#pragma once
// OpenGL 3.3 core through the system's libGL (or OpenGL ES 3, which the browser's WebGL 2 gives,
// with QB_GLES), and shader programs built from source.
#define GL_GLEXT_PROTOTYPES 1
#ifdef QB_GLES
#include <GLES3/gl3.h>
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <string>

namespace qb {

// What every shader starts with. ES has no `noperspective`; the one shader that asks for it
// (the sky) puts its corners at w = 1, where either interpolation gives the same.
#ifdef QB_GLES
inline constexpr const char* kShaderHead = "#version 300 es\nprecision highp float;\n#define SCREEN_LINEAR\n";
#else
inline constexpr const char* kShaderHead = "#version 330 core\n#define SCREEN_LINEAR noperspective\n";
#endif

// The current context is drawn by the processor, not a GPU.
bool softwareRendered();

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // An empty string on success, else the compiler's or linker's complaint. Both sources go
    // after kShaderHead.
    std::string build(const char* vertexSource, const char* fragmentSource);
    void use() const { glUseProgram(program_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

} // namespace qb
