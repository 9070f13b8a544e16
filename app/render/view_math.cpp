/*
 * Builds the matrices that carry a point from an object's own space through world and eye space to
 * clip space, and maps world points to window pixels. The functions keep no state. projectToWindow
 * needs projection times view, in that order, since it multiplies the point on the right.
 */
#include "app/render/view_math.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"

namespace app::render {

glm::mat4 rotationMatrix(engine::Quat q) {
  // This glm constructor takes w first, unlike the x, y, z, w order glm stores by default.
  return glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
}

glm::mat4 modelMatrix(const engine::Transform& t, engine::Vec3 extraScale) {
  engine::Vec3 p = t.position();
  engine::Vec3 s = engine::scale(t.lossyScale(), extraScale);
  glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(p.x, p.y, p.z));
  m = m * rotationMatrix(t.rotation());
  return glm::scale(m, glm::vec3(s.x, s.y, s.z));
}

glm::mat4 viewMatrix(engine::Vec3 position, engine::Quat rotation) {
  glm::mat4 pose = glm::translate(glm::mat4(1), glm::vec3(position.x, position.y, position.z)) *
                   rotationMatrix(rotation);
  // Camera space has forward at +Z; mirroring Z puts it at OpenGL's -Z. This mirror flips
  // triangle winding too, which is why the renderer culls with glFrontFace(GL_CW).
  glm::mat4 mirror = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  // The inverse acts first, the mirror last: for an unrotated camera at z = 2, a point at z = 5
  // goes to 3, then to -3.
  return mirror * glm::inverse(pose);
}

glm::mat4 projectionMatrix(float fovDegrees, float aspect, float nearClip, float farClip) {
  if (aspect <= 0) aspect = 1;
  if (nearClip <= 0) nearClip = 0.01f;
  // Compared with the corrected nearClip: 0 and 0 become 0.01 and 1.01.
  if (farClip <= nearClip) farClip = nearClip + 1;
  if (fovDegrees <= 0 || fovDegrees >= 179) fovDegrees = 60;
  return glm::perspective(glm::radians(fovDegrees), aspect, nearClip, farClip);
}

glm::vec3 projectToWindow(const glm::mat4& viewProjection, engine::Vec3 world, int width,
                          int height) {
  glm::vec4 clip = viewProjection * glm::vec4(world.x, world.y, world.z, 1);
  // At w = 0 the divide has no result, and behind the camera it would mirror the point onto the
  // window.
  if (clip.w <= 0) return {0, 0, -1};
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * width, (1 - (ndc.y * 0.5f + 0.5f)) * height,
          ndc.z * 0.5f + 0.5f};
}

}  // namespace app::render
