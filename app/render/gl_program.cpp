/*
 * Joins a flavour header to each shader body, compiles both stages and links them into the one
 * program the object owns. The calls need a current OpenGL context, destruction included. The held
 * id is replaced only after a successful link, so a failed rebuild leaves the earlier program
 * usable.
 */
#include "app/render/gl_program.h"

#include <vector>

#include "engine/core/log.h"

namespace app::render {
namespace {

GLuint compile(const char* name, GLenum type, const std::string& source) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the terminating null and is 0 when there is no log, so one zeroed
    // byte at least keeps info.data() a valid, empty string.
    std::vector<char> info(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, static_cast<GLsizei>(info.size()), nullptr, info.data());
    engine::log::error(std::string("Shader ") + name + " does not compile: " + info.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlFlavour currentFlavour() { return epoxy_is_desktop_gl() ? GlFlavour::Core33 : GlFlavour::Es30; }

std::string shaderHeader(GlFlavour flavour, bool fragment) {
  if (flavour == GlFlavour::Core33) return "#version 330 core\n";
  // ES fragment shaders have no default float precision, while vertex shaders do, hence the extra
  // line for one stage only.
  return fragment ? "#version 300 es\nprecision mediump float;\n" : "#version 300 es\n";
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, const std::string& vertexBody,
                      const std::string& fragmentBody) {
  GlFlavour f = currentFlavour();
  GLuint vs = compile(name, GL_VERTEX_SHADER, shaderHeader(f, false) + vertexBody);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, shaderHeader(f, true) + fragmentBody);
  // Checked after both stages are compiled, so one attempt logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {0};
    glGetProgramInfoLog(p, sizeof info, nullptr, info);
    engine::log::error(std::string("Shader ") + name + " does not link: " + info);
    glDeleteProgram(p);
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = p;
  return true;
}

}  // namespace app::render
