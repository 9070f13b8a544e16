#pragma once
// The buy spot of one shop area. Stepping on it offers the area (or says the money is not
// enough); the offer panel's buy control pays, switches the area to its bought look, plays
// its celebration effect and appends its number to the saved list of bought areas.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Collider;
}

namespace game {

class ExpandTempat;
struct Tempat;

class PosisiTempat : public engine::Behaviour<PosisiTempat> {
 public:
  // The area this spot sells.
  int IDTempat = 0;
  // The area number last stored in "IDTempats".
  int IDTempats = 0;
  // Celebration effects indexed by area number; every spot holds the same list.
  std::vector<engine::ObjectRef> Particle;

  // Stops every effect and finds the scene's area registry.
  void start() override;
  // The player stepping on: offer or refusal.
  void onTriggerEnter(engine::Collider& other) override;
  // The player stepping off: takes the offer panel down.
  void onTriggerExit(engine::Collider& other) override;

  // Buys the area named by "IDTempats" (bound to the offer panel's buy control).
  void FungsiBeliMeja();
  // Plays the current area's effect and hides its extra look (for a control or an event).
  void DisableMeja2();

 private:
  // Sound 3, the not-enough-money notice and the reason as a log line.
  void refuse(const std::string& reason);
  // The log line of a spot stepped on without the money.
  static std::string tooPoor(const Tempat& area);
  void playEffect(int index);

  engine::Ref<ExpandTempat> expandTempat;
};

}  // namespace game
