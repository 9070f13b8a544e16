#include "game/racing/skid_marks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/fields.h"

namespace game {

namespace {
// Slips at which a track is a full skid.
constexpr float kFullForwardSlip = 2.0f;
constexpr float kFullSidewaysSlip = 0.5f;
// Marks float this far above the ground so they do not flicker into it.
constexpr float kLift = 0.015f;
}  // namespace

void SkidMarks::update() {
  const double now = world().time().time;
  for (Mark& m : ring_) {
    engine::GameObject* o = m.object.get();
    if (!o || !o->shape || m.alpha <= 0) continue;
    float age = static_cast<float>(now - m.laidAt);
    float left = fadeSeconds > 0 ? 1 - age / fadeSeconds : 0;
    if (left <= 0) {
      m.alpha = 0;
      o->setActive(false);
      continue;
    }
    o->shape->color.a = m.alpha * left;
  }

  auto* wheel = gameObject().getComponent<engine::WheelCollider>();
  engine::WheelHit hit;
  if (!wheel || !wheel->GetGroundHit(hit)) {
    hasLast_ = false;
    return;
  }
  engine::Vec3 at = hit.point + hit.normal * kLift;
  if (!hasLast_) {
    hasLast_ = true;
    last_ = at;
    return;
  }
  engine::Vec3 step = at - last_;
  if (step.length() < std::max(minLength, 0.01f)) return;
  // A jump of more than a few metres (a teleport, a respawn) starts a new trail.
  if (step.length() > 3) {
    last_ = at;
    return;
  }
  float skid = std::max(std::fabs(hit.forwardSlip) / kFullForwardSlip,
                        std::fabs(hit.sidewaysSlip) / kFullSidewaysSlip);
  float alpha = rollingAlpha + (skidAlpha - rollingAlpha) * engine::clamp01(skid);
  lay(last_, at, hit.normal, alpha);
  last_ = at;
}

void SkidMarks::lay(engine::Vec3 from, engine::Vec3 to, engine::Vec3 normal, float alpha) {
  if (maxMarks <= 0) return;
  if (ring_.size() < static_cast<size_t>(maxMarks)) {
    // The ring's shapes live at the scene's root: the trail stays where it was laid.
    engine::GameObject& o = world().createObject(gameObject().name + "Jejak");
    engine::Shape s;
    s.kind = engine::Shape::Kind::Box;
    o.shape = s;
    ring_.push_back(Mark{engine::ObjectRef(&o), 0, 0});
    next_ = ring_.size() - 1;
  }
  Mark& m = ring_[next_];
  next_ = (next_ + 1) % static_cast<size_t>(maxMarks);
  if (next_ >= ring_.size()) next_ = 0;
  engine::GameObject* o = m.object.get();
  if (!o) return;
  engine::Vec3 along = to - from;
  float length = along.length();
  engine::Transform& t = o->transform();
  t.setPosition((from + to) * 0.5f);
  t.setRotation(engine::Quat::lookRotation(along, normal));
  o->shape->size = {width, 0.004f, length + 0.02f};
  o->shape->color = color;
  o->shape->color.a = alpha;
  o->setActive(true);
  m.alpha = alpha;
  m.laidAt = world().time().time;
  ++laid_;
}

void SkidMarks::onDisable() { hasLast_ = false; }

}  // namespace game

RODADUA_COMPONENT(game::SkidMarks, "SkidMarks") {
  f.field("maxMarks", c.maxMarks);
  f.field("width", c.width);
  f.field("minLength", c.minLength);
  f.field("fadeSeconds", c.fadeSeconds);
  f.field("rollingAlpha", c.rollingAlpha);
  f.field("skidAlpha", c.skidAlpha);
  f.field("color", c.color);
}
