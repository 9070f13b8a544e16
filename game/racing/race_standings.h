#pragma once
// `RacePosition`: the standings. Every frame it ranks the player against the opponents by
// how far along the world Z axis each one is (the tracks run toward +Z), shows the place
// as "Race Position: P / N", and ends the race when the player passes the finish point or
// an opponent comes within 40 of it: the finish screen, a message and, for first place,
// 300 coins paid once and saved at once. An opponent's finish also stops time and shows
// the dark overlay.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace game {

class GameManagerRace;

class RacePosition : public engine::Behaviour<RacePosition> {
 public:
  // The player's motorbike (set up from the race manager's choice).
  engine::ObjectRef player;
  // The racers ranked against the player.
  std::vector<engine::ObjectRef> aiPlayers;
  engine::Ref<engine::ui::Text> racePositionText;
  // Element 0 is the finish point.
  std::vector<engine::ObjectRef> WaypointFinish;
  // The player's distance to the finish point, refreshed every frame.
  float distanceToFinishLine = 0;
  // Dark overlay shown when an opponent finishes.
  engine::ObjectRef BlackScreen;
  engine::Ref<GameManagerRace> gameManagerInGame;
  // "SelectedMode" at start-up.
  int selectedMode = 0;
  // The player's place, 1 = first.
  int playerPosition = 0;
  // The finish has been handled: no second message or payment.
  bool rewarded = false;

  // Coins the player-finish path pays for second place. Kept at 0 like the opponent-finish
  // path, so the message never promises coins that are not paid.
  static constexpr int kSecondPlaceReward = 0;
  static constexpr int kFirstPlaceReward = 300;

  void awake() override;
  void start() override;
  void update() override;

  int GetRacePosition(engine::GameObject& playerTransform);
  void CheckAIPlayerNearFinish(engine::GameObject& aiPlayerTransform);
  void GiveReward(int amount);

 private:
  engine::GameObject* finishPoint();
  engine::GameObject* finishScreen();
  void setMessage(const char* text);
  // The message and reward of the place held, once a race.
  void rewardOnce();
  bool reportedNoFinish_ = false;
  bool reportedNoManager_ = false;
};

}  // namespace game
