/*
 * Ranks the player against the opponents by their z positions and ends the race at the finish
 * point. awake() settles which objects are compared; update() then stores the player's place and
 * tests each opponent against the finish. An arrival by either side shows the finish screen and
 * calls rewardOnce(), whose flag lets a single payment through, but only an opponent's arrival
 * stops time. The screen and its message label belong to the race manager.
 */
#include "game/racing/race_standings.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/ui/graphic.h"
#include "game/core/money.h"
#include "game/racing/race_manager.h"

namespace game {
namespace {

constexpr float kFinishRadius = 40;
constexpr const char* kFirstMessage = "Wah kamu hebat kamu Juara 1 Selamat ! Kamu Dapat 300coin ";
constexpr const char* kSecondMessage = "Lumayan Jagolah ya kamu Juara 2 Selamat ! Kamu Dapat 0coin";

}  // namespace

// Swaps template entries for the race manager's copies, since a template's own position says
// nothing about the race. racer() makes a copy on demand, so this works before the manager's
// start(). Without a manager, a player already set on this component is kept.
void RacePosition::awake() {
  GameManagerRace* manager = gameManagerInGame.get();
  if (manager) {
    const int m = manager->selectedMotor();
    if (m >= 0) player = engine::ObjectRef(manager->racer(manager->motorModels[static_cast<size_t>(m)].get()));
    // Opponents listed as templates are ranked by the copies the race manager races.
    for (auto& ai : aiPlayers)
      if (ai && ai->isTemplate()) ai = engine::ObjectRef(manager->racer(ai.get()));
  }
  if (!player)
    engine::log::error(manager ? "RacePosition: the race manager has no motorbike for the player; no standings."
                               : "RacePosition: no race manager (gameManagerInGame); no standings.");
  setEnabled(true);
}

// Mode 3 switches the standings off; a value outside 1 to 3 leaves them on, as awake() set them.
void RacePosition::start() {
  if (engine::GameObject* overlay = BlackScreen.get()) overlay->setActive(false);
  selectedMode = engine::Prefs::getInt("SelectedMode", 0);
  if (selectedMode == 1 || selectedMode == 2) setEnabled(true);
  else if (selectedMode == 3) setEnabled(false);
}

void RacePosition::update() {
  engine::GameObject* me = player.get();
  if (!me) return;
  playerPosition = GetRacePosition(*me);
  if (engine::ui::Text* label = racePositionText.get())
    label->text = "Race Position: " + engine::text::fromInt(playerPosition) + " / " +
                  engine::text::fromInt(static_cast<long long>(aiPlayers.size()) + 1);
  // Runs after playerPosition is stored, so a reward triggered by an opponent uses this frame's
  // place.
  for (auto& ai : aiPlayers)
    if (engine::GameObject* o = ai.get()) CheckAIPlayerNearFinish(*o);
}

// Called several times a frame, so the flag keeps a missing finish point to a single log entry.
engine::GameObject* RacePosition::finishPoint() {
  engine::GameObject* f = WaypointFinish.empty() ? nullptr : WaypointFinish[0].get();
  if (!f && !reportedNoFinish_) {
    reportedNoFinish_ = true;
    engine::log::error("RacePosition: no finish point (WaypointFinish[0]); no finish is detected.");
  }
  return f;
}

// Goes through the manager's instance, which is empty until its start() has run. The result is
// also null, without a log entry, when no finish screen is set.
engine::GameObject* RacePosition::finishScreen() {
  GameManagerRace* manager = gameManagerInGame.get();
  GameManagerRace* live = manager ? manager->instance.get() : nullptr;
  if (!live) {
    if (!reportedNoManager_) {
      reportedNoManager_ = true;
      engine::log::error("RacePosition: the race manager is not running; no finish screen to show.");
    }
    return nullptr;
  }
  return live->canvasFinishBalap.get();
}

void RacePosition::setMessage(const char* text) {
  GameManagerRace* manager = gameManagerInGame.get();
  if (manager)
    if (engine::ui::Text* label = manager->DeskripsiPopup.get()) label->text = text;
}

// Starts from last place and moves up one for each opponent with a smaller z. With opponents at z
// 30, 45 and 60 and the player at 50, the place goes from 4 to 2. An equal z or an empty entry
// earns nothing, so both count as ahead of the player.
int RacePosition::GetRacePosition(engine::GameObject& playerTransform) {
  const engine::Vec3 me = playerTransform.transform().position();
  int place = static_cast<int>(aiPlayers.size()) + 1;
  for (auto& ai : aiPlayers) {
    engine::GameObject* o = ai.get();
    if (!o) continue;
    const engine::Vec3 them = o->transform().position();
    if (engine::distance(me, them) > 0 && me.z > them.z) --place;
  }
  engine::GameObject* finish = finishPoint();
  if (!finish) return place;
  const engine::Vec3 line = finish->transform().position();
  distanceToFinishLine = engine::distance(me, line);
  engine::log::info(engine::text::fromFloat(distanceToFinishLine));
  // The player must be past the line and still near it: with the line at z 100 and no sideways
  // offset, z 110 finishes, while 95 and 145 do not.
  if (me.z > line.z && distanceToFinishLine < kFinishRadius) {
    engine::log::info(engine::text::fromFloat(distanceToFinishLine));
    if (engine::GameObject* screen = finishScreen()) screen->setActive(true);
    // The decision reads the place stored by the previous frame.
    rewardOnce();
  }
  return place;
}

// Arrivals call this every frame, so the flag is what stops repeated payments. A place other than
// 1 or 2 leaves it unset, and a later call can still pay if the place improves.
void RacePosition::rewardOnce() {
  if (rewarded) return;
  if (playerPosition == 2) {
    setMessage(kSecondMessage);
    GiveReward(kSecondPlaceReward);
    rewarded = true;
  } else if (playerPosition == 1) {
    setMessage(kFirstMessage);
    GiveReward(kFirstPlaceReward);
    rewarded = true;
  }
}

// Unlike the player's test this one ignores z, so an opponent finishes on coming within the
// radius, even from before the line. The player is then paid for the place held at that moment.
void RacePosition::CheckAIPlayerNearFinish(engine::GameObject& aiPlayerTransform) {
  engine::GameObject* finish = finishPoint();
  if (!finish) return;
  if (!(engine::distance(aiPlayerTransform.transform().position(), finish->transform().position()) < kFinishRadius))
    return;
  if (engine::GameObject* screen = finishScreen()) screen->setActive(true);
  if (engine::GameObject* overlay = BlackScreen.get()) overlay->setActive(true);
  // Stays at 0 until something resets it; GameManagerRace::start() does so for the next race.
  world().time().timeScale = 0;
  rewardOnce();
}

void RacePosition::GiveReward(int amount) {
  engine::log::info("Dapatkan uang sebesar " + engine::text::fromInt(amount));
  // Adds to the stored balance as it is now, not to the amount the race manager read at the start.
  engine::Prefs::setInt("PlayerMoney", money::saturatingAdd(money::storedBalance(0), amount));
  if (!engine::Prefs::flush()) engine::log::error("RacePosition: the reward could not be saved at once.");
}

}  // namespace game

RODADUA_COMPONENT(game::RacePosition, "RacePosition") {
  f.field("player", c.player);
  f.field("aiPlayers", c.aiPlayers);
  f.field("racePositionText", c.racePositionText);
  f.field("WaypointFinish", c.WaypointFinish);
  f.field("distanceToFinishLine", c.distanceToFinishLine);
  f.field("BlackScreen", c.BlackScreen);
  f.field("gameManagerInGame", c.gameManagerInGame);
  f.field("playerPosition", c.playerPosition);
}
