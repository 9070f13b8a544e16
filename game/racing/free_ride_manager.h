#pragma once
// `FreeRideManager`: the free ride's set-up. Of the motorbike models (one per garage entry,
// in the garage's order) it brings out the one saved as "SelectedMotor" at the start spot
// and hands it to the player's input, the chase camera and the HUD; the others stay in
// their templates. An index outside the list rides motorbike 0 and says so once.
// KembaliKeGarasi (the "Kembali ke Garasi" button) loads the garage scene.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class AIBikeControl;
class BikeChaseCamera;
class BikeHud;
class PlayerBikeInput;

class FreeRideManager : public engine::Behaviour<FreeRideManager> {
 public:
  // Motorbike templates in the garage's order.
  std::vector<engine::ObjectRef> motorModels;
  // Where the ridden motorbike starts (position and heading).
  engine::ObjectRef startSpot;
  engine::Ref<PlayerBikeInput> pemain;
  engine::Ref<BikeChaseCamera> kamera;
  engine::Ref<BikeHud> hud;
  std::string garageScene = "Garage";

  // The motorbike brought out, or nullptr.
  AIBikeControl* ridden() const { return ridden_.get(); }
  // Index of the model brought out (-1 before the set-up or without models).
  int selected() const { return selected_; }

  void KembaliKeGarasi();
  void awake() override;

 private:
  engine::Ref<AIBikeControl> ridden_;
  int selected_ = -1;
};

}  // namespace game
