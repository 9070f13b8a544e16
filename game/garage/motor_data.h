#pragma once
// One motorbike of the garage, as the level designer lists it.
#include <string>

namespace engine::scene {
class Fields;
}

namespace game {

struct MotorData {
  // Display name, and the saved-settings key of its bought flag (1 once bought). Names
  // must be unique and must not equal any other saved key.
  std::string name;
  // Price in coins; 0 means owned from the start.
  int harga = 0;
  // Owned: worked out at start-up from the price and the saved flag, set on purchase.
  bool isUnlocked = false;

  // Owned according to the price and the saved flag (any value other than 0 is bought).
  bool ownedInSettings() const;

  // The designer fields: name and harga (isUnlocked is never read from a file).
  void fields(engine::scene::Fields& f);
};

}  // namespace game
