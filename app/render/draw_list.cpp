/*
 * Flattens the scene into a list of mesh draws and picks the camera and sun to see them by.
 * gatherShapes walks down from the roots through gatherFrom, which hands each active object's
 * shape, with its world matrix and glow, to appendShape; that turns it into one or more scaled
 * meshes. findView is independent of this walk and reads only cameras and lights. Nothing is kept
 * between calls, so each frame's result depends on the world alone.
 */
#include "app/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/view_math.h"
#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/media/light.h"

namespace app::render {
namespace {

using engine::Shape;

// Multiplies the scale on the right, so it acts in the shape's own axes before the world matrix
// turns and moves it.
glm::mat4 scaled(const glm::mat4& m, float x, float y, float z) {
  return glm::scale(m, glm::vec3(x, y, z));
}

// Depth-first, parent before children. An inactive object returns at once, which also drops
// everything below it.
void gatherFrom(const engine::GameObject& o, std::vector<DrawItem>& out) {
  if (!o.activeInHierarchy()) return;
  if (o.shape) {
    glm::mat4 m = modelMatrix(o.transform());
    // A zero scale (a widget or pickup tweened to nothing) must vanish, not become a
    // degenerate sliver of light.
    if (std::abs(glm::determinant(glm::mat3(m))) > 1e-12f) {
      // Glow is half the light's intensity, capped at 2: intensity 3 gives 1.5, and 4 or more
      // gives 2. A directional light stands for the sun, so its object does not glow.
      float glow = 0;
      auto* light = o.getComponent<engine::media::Light>();
      if (light && light->enabled() && light->type != engine::media::LightType::Directional)
        glow = std::clamp(light->intensity * 0.5f, 0.0f, 2.0f);
      appendShape(*o.shape, m, glow, out);
    }
  }
  for (const engine::GameObject* child : o.children()) gatherFrom(*child, out);
}

}  // namespace

void appendShape(const Shape& shape, const glm::mat4& world, float emissive,
                 std::vector<DrawItem>& out) {
  const engine::Vec3 s = shape.size;
  DrawItem item;
  item.color = shape.color;
  item.emissive = emissive;
  switch (shape.kind) {
    case Shape::Kind::Box:
      item.mesh = MeshKind::Box;
      item.model = scaled(world, s.x, s.y, s.z);
      out.push_back(item);
      break;
    case Shape::Kind::Cylinder:
      item.mesh = MeshKind::Cylinder;
      item.model = scaled(world, s.x, s.y, s.z);
      out.push_back(item);
      break;
    case Shape::Kind::Sphere:
      item.mesh = MeshKind::Sphere;
      // Only x counts for a sphere; it is used on all three axes so the size alone cannot squash
      // it.
      item.model = scaled(world, s.x, s.x, s.x);
      out.push_back(item);
      break;
    case Shape::Kind::Plane:
      item.mesh = MeshKind::Plane;
      item.model = scaled(world, s.x, 1, s.z);
      out.push_back(item);
      break;
    case Shape::Kind::Capsule: {
      // Diameter x (and z), total height y: a body between two half-sphere ends. A capsule
      // shorter than wide is just a ball.
      float d = s.x, dz = s.z > 0 ? s.z : s.x;
      // With x = 1 and y = 3 the body is 2 long and the ball centres sit at +1 and -1, so their
      // outer halves bring the total height back to 3.
      float body = std::max(0.0f, s.y - d);
      if (body > 0) {
        item.mesh = MeshKind::Cylinder;
        item.model = scaled(world, d, body, dz);
        out.push_back(item);
      }
      for (float end : {0.5f * body, -0.5f * body}) {
        item.mesh = MeshKind::Sphere;
        // The move comes before the scale, so the end offset stays in shape units and is not
        // multiplied by the diameter.
        item.model = scaled(glm::translate(world, glm::vec3(0, end, 0)), d, d, dz);
        out.push_back(item);
        // Without a body both ends fall on the same point, so one ball is enough.
        if (body <= 0) break;
      }
      break;
    }
  }
}

// Replaces whatever `out` held. The partition is stable, so scene order survives within the opaque
// and the translucent group.
void gatherShapes(const engine::World& world, std::vector<DrawItem>& out) {
  out.clear();
  for (const engine::GameObject* root : world.roots()) gatherFrom(*root, out);
  // Translucent solids blend over what is already drawn, so they go last.
  std::stable_partition(out.begin(), out.end(),
                        [](const DrawItem& d) { return d.color.a >= 0.999f; });
}

ViewSetup findView(const engine::World& world) {
  const engine::Camera* cam = nullptr;
  for (engine::GameObject* o : world.findAllWithTag("MainCamera")) {
    for (engine::Camera* c : o->getComponents<engine::Camera>())
      if (c->enabled()) {
        cam = c;
        break;
      }
    // The inner break leaves only this object's components; this one stops the search through the
    // tagged objects.
    if (cam) break;
  }
  if (!cam)
    for (engine::Camera* c : world.findComponents<engine::Camera>())
      if (c->enabled()) {
        cam = c;
        break;
      }
  ViewSetup v;
  for (engine::media::Light* l : world.findComponents<engine::media::Light>())
    if (l->enabled() && l->type == engine::media::LightType::Directional) {
      v.sunDirection = l->transform().forward().normalized();
      v.sunIntensity = std::max(0.0f, l->intensity);
      break;
    }
  // The sun is filled in before this return, so a scene with no enabled camera still lights the
  // default view with its own sun.
  if (!cam) return v;
  v.position = cam->transform().position();
  v.rotation = cam->transform().rotation();
  v.fieldOfView = cam->fieldOfView;
  v.nearClip = cam->nearClip;
  v.farClip = cam->farClip;
  v.background = cam->background;
  v.fromScene = true;
  return v;
}

}  // namespace app::render
