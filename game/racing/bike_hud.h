#pragma once
// `BikeHud`: the riding HUD: the speed in speed units, the gear ("N" in neutral, "R" in
// reverse) and the boost reserve as a percentage and a bar.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace game {

class AIBikeControl;

class BikeHud : public engine::Behaviour<BikeHud> {
 public:
  engine::Ref<AIBikeControl> bike;
  engine::Ref<engine::ui::Text> speedText;
  engine::Ref<engine::ui::Text> gearText;
  engine::Ref<engine::ui::Text> boostText;
  // A widget whose width scale shows the reserve (pivot at its left edge).
  engine::ObjectRef boostBar;

  void update() override;
};

}  // namespace game
