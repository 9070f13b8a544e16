#pragma once
// A service stand. It belongs to the one bike that was sent to it: that bike holds the stand
// from the moment it is sent until its job is done, and only that bike, parking in the
// stand's volume or leaving it, marks the stand occupied or free. Bikes driving past on the
// way to another stand change nothing here.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Collider;
}

namespace game {

class Paddock final : public engine::Behaviour<Paddock> {
 public:
  // True while the bike sent here stands inside the stand's volume; its completed job
  // clears it early.
  bool isMotorInside = false;

  // No bike stands here and none is on its way: a customer may be sent here.
  bool isFree() const { return occupantGone() || (!isMotorInside && !occupant_); }
  // The bike sent here, while it is still in the scene.
  engine::GameObject* occupant() const { return occupant_.get(); }
  // Sends `bike` here; refused (false) while another bike holds the stand.
  bool reserve(engine::GameObject& bike);
  // `bike` is done with the stand. Any other bike's release changes nothing.
  void release(const engine::GameObject& bike);

  // A bike removed before its job was done leaves the stand free.
  void update() override;
  // The bike sent here parks.
  void onTriggerEnter(engine::Collider& other) override;
  // The bike sent here leaves the volume (it still holds the stand).
  void onTriggerExit(engine::Collider& other) override;

 private:
  // True when `other` is a "Motor" collider of the bike sent here (on it or on one of its parts).
  bool isOccupantsBike(engine::Collider& other) const;

  // A bike held the stand and has been removed from the scene since.
  bool occupantGone() const { return held_ && !occupant_; }

  engine::ObjectRef occupant_;
  bool held_ = false;
};

}  // namespace game
