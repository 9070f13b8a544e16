#pragma once
// One shadow map from the sun: the solids near where the camera looks are drawn once from
// the sun's side into a depth texture, and the scene's shader darkens what lies behind
// them. Shapes on a flat floor read far better with their shadows under them.
// Needs a current OpenGL context for its whole life.
#include <array>
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "app/render/draw_list.h"
#include "app/render/gl_program.h"

namespace app::render {

// The sun's view of the part of the world around the focus point: world space to the
// shadow map's 0..1 texture coordinates and depth.
struct SunView {
  glm::mat4 worldToClip{1};
  glm::mat4 worldToMap{1};
};

// The box the shadow map covers: centred where the camera's line of sight meets the floor
// (y = 0), or a fixed distance ahead when it looks above the horizon, `radius` metres wide
// each way, seen along the sun's direction.
SunView sunViewFor(const ViewSetup& view, float radius);
// The half width of that box for a view: a camera close to what it looks at (the garage's
// turntable, a chase camera) frames a few metres, and the map's texels are spent there;
// the shop seen from above gets the whole floor.
float shadowRadiusFor(const ViewSetup& view);

class ShadowMap {
 public:
  // Texels along each side of the map.
  static constexpr int kSize = 512;
  // Half the width of the shadowed area, metres: about a shop floor at most, and never
  // less than a room's.
  static constexpr float kRadius = 20;
  static constexpr float kNearestRadius = 8;

  ShadowMap();
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // False when the depth target or its shader could not be made (no shadows are drawn).
  bool ready() const { return ready_; }
  // Brings the map up to date with the opaque solids of the list as seen by the sun.
  // Particles, glass and floors cast nothing. Redraws only when a caster or the sun's box
  // changed, and while they keep changing at most every other call; true when it drew.
  bool update(const SunView& sun, const std::vector<DrawItem>& items);
  // The sun's view the map was last drawn from: what the scene must sample it with.
  const SunView& drawnView() const { return drawnSun_; }
  // The depth texture, a comparison sampler.
  GLuint texture() const { return texture_; }

  // A unit solid for the caster pass: positions and triangles.
  struct Solid {
    std::vector<glm::vec3> points;
    std::vector<uint32_t> indices;
  };

 private:
  // The casters go to the GPU as one batch of world-space triangles: a shop floor has
  // hundreds of small solids, and one draw call each would cost more than the shadows.
  void append(const Solid& unit, const glm::mat4& model);
  struct Caster {
    MeshKind mesh;
    glm::mat4 model;
  };
  // Gathers this frame's casters and compares them with those last drawn.
  bool castersChanged(const SunView& sun, const std::vector<DrawItem>& items);
  void render(const SunView& sun);
  GlProgram program_;
  GLuint framebuffer_ = 0, texture_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLint uSun_ = -1;
  // Coarse unit solids (triangle lists) by mesh kind: shadows need no fine rounding.
  std::array<Solid, 3> shapes_;
  std::vector<glm::vec3> points_;
  std::vector<uint32_t> indices_;
  std::vector<Caster> casters_, drawnCasters_;
  SunView drawnSun_;
  bool drawnOnce_ = false;
  long frame_ = 0, drawnFrame_ = 0;
  bool ready_ = false;
};

}  // namespace app::render
