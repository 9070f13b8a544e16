#pragma once
// The buy spot of one shop area. Stepping on it offers the area (or says the money is not
// enough); the offer panel's buy control pays, switches the area to its bought look, plays
// its celebration effect and appends its number to the saved list of bought areas.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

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
  // The price tag over the spot (optional): the area's name and its price, filled in from
  // the area's record at start so the tag always says what the purchase charges. The tag
  // belongs to the for-sale look, so it goes with it once the area is bought.
  engine::Ref<engine::ui::Text> labelNama;
  engine::Ref<engine::ui::Text> labelHarga;
  // The offer panel's message (optional): names the area and its price when the offer is
  // raised from this spot.
  engine::Ref<engine::ui::Text> teksTawaran;

  // A price as the tags and the offer write it: "500 koin".
  static std::string hargaText(int price);
  // The offer's message for an area: its name and price on two lines.
  static std::string tawaranText(const Tempat& area);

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
