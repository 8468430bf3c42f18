// Shader compile and program link, once for every renderer.
#include "engine/render/GlProgram.h"

namespace engine {
namespace {

// Compiles a vertex and a fragment shader, links them and returns the program's GL name, or fails
// with the driver's log. Build runs Compile for each stage, hands the attached but unlinked
// program to the caller's hook, then links. A failure leaves no shader or program behind, so the
// caller owns a GL object only on success.
Result<GLuint> Compile(GLenum kind, const std::string& source) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return Result<GLuint>::Ok(s);
    char log[1024] = {0};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    glDeleteShader(s);
    const char* which = kind == GL_VERTEX_SHADER ? "vertex" : "fragment";
    return Result<GLuint>::Fail(std::string(which) + " shader does not compile: " + log);
}

}  // namespace

Result<GLuint> GlProgram::Build(const std::string& vertex, const std::string& fragment,
                                const std::function<void(GLuint)>& beforeLink) {
    auto vs = Compile(GL_VERTEX_SHADER, vertex);
    if (!vs) return Result<GLuint>::Fail(vs.message);
    auto fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!fs) {
        // The vertex shader already exists by now and nothing else would release it.
        glDeleteShader(*vs);
        return Result<GLuint>::Fail(fs.message);
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, *vs);
    glAttachShader(program, *fs);
    if (beforeLink) beforeLink(program);
    glLinkProgram(program);
    // GL keeps an attached shader until its program goes, so deleting both here covers a good link
    // and a failed one.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return Result<GLuint>::Ok(program);
    char log[1024] = {0};
    glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
    glDeleteProgram(program);
    return Result<GLuint>::Fail(std::string("shaders do not link: ") + log);
}

}  // namespace engine
