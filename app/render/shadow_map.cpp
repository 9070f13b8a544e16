#include "app/render/shadow_map.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/render/shape_mesh.h"
#include "engine/core/log.h"

namespace app::render {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uSun;
void main() {
  gl_Position = uSun * vec4(aPosition, 1.0);
}
)";

// Only depth is written; the colour output is there for drivers that insist on one.
const char* kFragment = R"(
out vec4 fragColor;
void main() {
  fragColor = vec4(1.0);
}
)";

// How far back from the focus the sun's eye sits, and the depth it sees.
constexpr float kSunDistance = 60;
constexpr float kSunDepth = 120;
// Where the view ahead is taken when the camera looks at the sky, metres.
constexpr float kFocusAhead = 15;
constexpr float kFocusFarthest = 40;
// The shadowed box's half width per metre from the camera to what it looks at: what a close
// camera frames is small, and a smaller box spends the map's texels on it.
constexpr float kRadiusPerFocusMetre = 1.5f;

// The mesh with the vertices that differ only by normal merged: the shadow pass needs
// positions alone, and a third as many vertices.
ShadowMap::Solid positionsOnly(const Mesh& m) {
  ShadowMap::Solid out;
  std::vector<uint32_t> remap(m.vertices.size());
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    glm::vec3 p(m.vertices[i].px, m.vertices[i].py, m.vertices[i].pz);
    auto it = std::find(out.points.begin(), out.points.end(), p);
    remap[i] = static_cast<uint32_t>(it - out.points.begin());
    if (it == out.points.end()) out.points.push_back(p);
  }
  for (uint32_t i : m.indices) out.indices.push_back(remap[i]);
  return out;
}

// How far ahead of the camera the shadowed box is centred.
float focusDistance(const glm::vec3& eye, const glm::vec3& forward) {
  if (forward.y < -1e-3f && eye.y > 0) return std::min(eye.y / -forward.y, kFocusFarthest);
  return kFocusAhead;
}

}  // namespace

float shadowRadiusFor(const ViewSetup& view) {
  engine::Vec3 f = view.rotation * engine::Vec3{0, 0, 1};
  float ahead = focusDistance({view.position.x, view.position.y, view.position.z}, {f.x, f.y, f.z});
  return std::clamp(ahead * kRadiusPerFocusMetre, ShadowMap::kNearestRadius, ShadowMap::kRadius);
}

SunView sunViewFor(const ViewSetup& view, float radius) {
  glm::vec3 eye(view.position.x, view.position.y, view.position.z);
  engine::Vec3 f = view.rotation * engine::Vec3{0, 0, 1};
  glm::vec3 forward(f.x, f.y, f.z);
  float ahead = focusDistance(eye, forward);
  glm::vec3 focus = eye + forward * ahead;
  // Snapped to whole texels so the shadows' edges do not crawl while the camera moves.
  float texel = 2 * radius / static_cast<float>(ShadowMap::kSize);
  focus = glm::floor(focus / texel) * texel;

  glm::vec3 sun(view.sunDirection.x, view.sunDirection.y, view.sunDirection.z);
  if (glm::length(sun) < 1e-4f) sun = glm::vec3(0, -1, 0);
  sun = glm::normalize(sun);
  glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 look = glm::lookAt(focus - sun * kSunDistance, focus, up);
  glm::mat4 box = glm::ortho(-radius, radius, -radius, radius, 0.1f, kSunDepth);
  SunView out;
  out.worldToClip = box * look;
  glm::mat4 toTexture = glm::translate(glm::mat4(1), glm::vec3(0.5f)) *
                        glm::scale(glm::mat4(1), glm::vec3(0.5f));
  out.worldToMap = toTexture * out.worldToClip;
  return out;
}

ShadowMap::ShadowMap() {
  if (!program_.build("shadow", kVertex, kFragment)) return;
  uSun_ = program_.uniform("uSun");
  shapes_ = {positionsOnly(buildBox()), positionsOnly(buildCylinder(8)), positionsOnly(buildSphere(8, 4))};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glBindVertexArray(0);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  // One comparison a pixel: a linear comparison softens the edge over a texel (8 cm of floor)
  // but costs four taps a pixel where the driver filters, which on a software rasteriser is
  // a tenth of the frame.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!ready_) engine::log::warning("Shadow map unavailable: the depth target is not complete");
}

ShadowMap::~ShadowMap() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

void ShadowMap::append(const Solid& unit, const glm::mat4& model) {
  auto first = static_cast<uint32_t>(points_.size());
  for (const glm::vec3& p : unit.points) points_.push_back(glm::vec3(model * glm::vec4(p, 1)));
  for (uint32_t i : unit.indices) indices_.push_back(first + i);
}

bool ShadowMap::castersChanged(const SunView& sun, const std::vector<DrawItem>& items) {
  casters_.clear();
  for (const DrawItem& item : items)
    if (item.color.a >= 0.999f && item.mesh != MeshKind::Plane && item.mesh != MeshKind::Particle)
      casters_.push_back({item.mesh, item.model});
  bool same = drawnOnce_ && sun.worldToClip == drawnSun_.worldToClip && casters_.size() == drawnCasters_.size() &&
              std::equal(casters_.begin(), casters_.end(), drawnCasters_.begin(),
                         [](const Caster& a, const Caster& b) { return a.mesh == b.mesh && a.model == b.model; });
  return !same;
}

bool ShadowMap::update(const SunView& sun, const std::vector<DrawItem>& items) {
  if (!ready_) return false;
  ++frame_;
  if (!castersChanged(sun, items)) return false;
  // While things move the map is redrawn every other frame: a shadow one frame behind its
  // solid is not seen, and a software rasteriser pays dearly for each extra target.
  if (drawnOnce_ && frame_ - drawnFrame_ < 2) return false;
  drawnOnce_ = true;
  drawnFrame_ = frame_;
  drawnSun_ = sun;
  drawnCasters_.swap(casters_);
  render(sun);
  return true;
}

void ShadowMap::render(const SunView& sun) {
  points_.clear();
  indices_.clear();
  for (const Caster& c : drawnCasters_) {
    switch (c.mesh) {
      case MeshKind::Box: append(shapes_[0], c.model); break;
      case MeshKind::Cylinder: append(shapes_[1], c.model); break;
      case MeshKind::Sphere: append(shapes_[2], c.model); break;
      case MeshKind::Plane:
      case MeshKind::Particle: break;
    }
  }
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (!indices_.empty()) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides are drawn (open shapes cast too); the offset keeps lit faces from
    // shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(program_.id());
    glUniformMatrix4fv(uSun_, 1, GL_FALSE, glm::value_ptr(sun.worldToClip));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points_.size() * sizeof(glm::vec3)),
                 points_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

}  // namespace app::render
