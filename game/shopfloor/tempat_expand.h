#pragma once
// The registry of the workshop's shop areas: replays the saved list of bought areas at
// start (and every frame until areas 0, 1, 4 and 5 are all bought), so bought areas stay
// bought, and reveals area 6's extra look once those four are bought.
#include <vector>

#include "engine/core/component.h"
#include "game/shopfloor/tempat.h"

namespace game {

class ExpandTempat : public engine::Behaviour<ExpandTempat> {
 public:
  // The area whose extra look the four-area reveal shows.
  static constexpr int kRevealedArea = 6;

  // Every shop area of the scene.
  std::vector<Tempat> tempatList;
  // Areas 0, 1, 4 and 5 are all in the saved list.
  bool IDterpenuhi = false;

  // Replays the saved list.
  void start() override;
  // Replays again while the four areas are not all bought.
  void update() override;

  // Applies the bought look of every saved area and checks the four-area condition.
  void CheckIDTempat();
  // The first area with this number, or nullptr.
  Tempat* FindTempatByID(int id);
  // Shows area 6's extra look when all four are true; then stops the replays.
  void DoSomethingAfterIDMet(bool contains0, bool contains1, bool contains4, bool contains5);

  // True once the area-6 reveal has been done.
  bool revealDone() const { return DoSomethingCalled; }

 private:
  bool DoSomethingCalled = false;
};

}  // namespace game
