#pragma once
// Draws the world's solids with a directional light, its shadows and ambient from the
// scene's camera. Needs a current OpenGL context for its whole life.
#include <array>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "app/render/draw_list.h"
#include "app/render/gl_program.h"
#include "app/render/shadow_map.h"

namespace app::render {

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // False when the shaders could not be built (the reason is in the log).
  bool ready() const { return program_.id() != 0; }
  // Clears to the view's background and draws the items into a viewport of this size.
  void draw(const ViewSetup& view, const std::vector<DrawItem>& items, int width, int height);
  // Sun shadows are on unless switched off (to measure what they cost, or on a weak GPU).
  void setShadows(bool on) { shadows_ = on; }
  bool shadows() const { return shadows_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  GlProgram program_;
  std::unique_ptr<ShadowMap> shadow_;
  bool shadows_ = true;
  std::array<GpuMesh, 5> meshes_{};
  GLint uViewProj_ = -1, uModel_ = -1, uNormal_ = -1, uColor_ = -1, uEmissive_ = -1,
        uLight_ = -1, uSun_ = -1, uSunMap_ = -1, uShadow_ = -1, uShadowOn_ = -1;
};

}  // namespace app::render
