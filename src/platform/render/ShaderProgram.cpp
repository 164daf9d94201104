/*
 * Compiles a vertex and a fragment body into one linked GL program, owns that program until
 * destruction, and remembers the uniform locations asked of it. Build has to succeed before Use or
 * Uniform can serve, and every step, the destructor included, needs a current GL context.
 */
#include "platform/ShaderProgram.h"

#include <epoxy/gl.h>

namespace orvo {

namespace {
// Returns 0 on failure, with the stage and the driver's log in error; otherwise the caller owns
// the shader.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// GLSL wants #version ahead of other code, so this goes before both bodies, which must not bring
// their own.
std::string ShaderProgram::Prologue() {
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
}

bool ShaderProgram::Build(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody,
                          std::string& error) {
    name_ = name;
    std::string prologue = Prologue();
    GLuint vs = Compile(GL_VERTEX_SHADER, prologue + vertexBody, error);
    if (!vs) {
        error = name + ": " + error;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prologue + fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        error = name + ": " + error;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked here and goes with the program, so a failed link leaves
    // none behind.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096] = {0};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = name + ": link: " + log;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

void ShaderProgram::Use() const { glUseProgram(program_); }

// A name that is no active uniform gives -1, which is cached like a real location.
int ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace orvo
