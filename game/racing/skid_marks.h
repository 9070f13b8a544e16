#pragma once
// `SkidMarks`: a fading dark trail on the ground under a wheel. It sits on a physics
// wheel's object; while enabled and the wheel touches ground it lays a thin quad from the
// last contact point to the new one every few centimetres, darker the more the tyre slips.
// The quads are a fixed ring of flat shapes made once: the oldest is reused for the newest,
// so a long ride never grows it, and each fades out over `fadeSeconds`. The quads stay in
// the scene (at its root) when the wheel goes, until the scene changes.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class WheelCollider;
}  // namespace engine

namespace game {

class SkidMarks : public engine::Behaviour<SkidMarks> {
 public:
  // Quads in the ring.
  int maxMarks = 160;
  // Width of the trail (the tyre).
  float width = 0.14f;
  // Shortest piece laid.
  float minLength = 0.12f;
  float fadeSeconds = 12;
  // Darkness of a rolling track and of a full skid.
  float rollingAlpha = 0.12f;
  float skidAlpha = 0.5f;
  engine::Color color{0.08f, 0.08f, 0.08f, 1};

  // Quads laid so far (the ring holds at most maxMarks of them).
  long long laid() const { return laid_; }
  // The ring's objects (made on first use).
  size_t ringSize() const { return ring_.size(); }

  void update() override;
  void onDisable() override;

 private:
  struct Mark {
    engine::ObjectRef object;
    float alpha = 0;
    double laidAt = 0;
  };
  void lay(engine::Vec3 from, engine::Vec3 to, engine::Vec3 normal, float alpha);
  std::vector<Mark> ring_;
  size_t next_ = 0;
  long long laid_ = 0;
  bool hasLast_ = false;
  engine::Vec3 last_{};
};

}  // namespace game
