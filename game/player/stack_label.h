#pragma once
// The count over the carried stack: a label in the world just above the top good reading
// "3/5", with "PENUH" when the stack is at capacity, hidden while the hands are empty. It
// reads the carry stack every frame and never changes it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "game/player/magnet.h"

namespace game {

class StackLabel : public engine::Behaviour<StackLabel> {
 public:
  // What the full mark says.
  static constexpr const char* kFullText = "PENUH";

  // The carry stack counted.
  engine::Ref<Magnet> magnet;
  // The label as a whole (a world canvas): shown only while something is carried.
  engine::ObjectRef label;
  // Shows "carried/capacity".
  engine::Ref<engine::ui::Text> jumlah;
  // Shown while the stack is at capacity.
  engine::ObjectRef penuh;
  // Metres from the top good's place in the stack up to the label's centre.
  float heightAboveTop = 0.8f;

  // Hides the label until the first good comes.
  void start() override;
  // Counts, writes the label and moves it over the top good.
  void update() override;

  // What `jumlah` shows for `carried` goods of `capacity`: "3/5". A stack holding more than
  // the capacity (the capacity was lowered under it) shows its own size as the capacity.
  static std::string countText(int carried, int capacity);

 private:
  // A missing magnet has been reported.
  bool reported_ = false;
};

}  // namespace game
