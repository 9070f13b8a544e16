#pragma once
// Shader programs written once in the GLSL subset shared by OpenGL 3.3 core and OpenGL ES
// 3.0; only the #version line (and ES's precision line) differs.
#include <string>

#include <epoxy/gl.h>

namespace app::render {

// Which OpenGL flavour the context speaks.
enum class GlFlavour { Core33, Es30 };

// The flavour of the current context (asked of libepoxy).
GlFlavour currentFlavour();

// The header that goes before every shader body for this flavour.
std::string shaderHeader(GlFlavour flavour, bool fragment);

// A linked program; empty (id 0) when compiling failed, with the reason logged.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links the two bodies (without #version); false and a log line on failure.
  bool build(const char* name, const std::string& vertexBody, const std::string& fragmentBody);
  // The program name, 0 until build() succeeded.
  GLuint id() const { return id_; }
  // A uniform's location (-1 when the program has none of that name).
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace app::render
