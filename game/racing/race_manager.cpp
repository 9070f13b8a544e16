/*
 * Takes the race scene from set-up to the start signal. start() launches the countdown, draws one
 * index for the track and one for the opponent, hides the candidates and spots, then lets
 * placeOpponent() and placePlayer() show the chosen ones. The countdown ends in release(), which
 * hands the motorbikes to their drivers. Racing motorbikes are looked up through racer(), which
 * remembers its copies, so set-up, release and the standings all work on the same objects.
 */
#include "game/racing/race_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/ui/graphic.h"
#include "game/core/keys.h"
#include "game/core/money.h"
#include "game/core/scene_change.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/bike_chase_camera.h"
#include "game/racing/bike_hud.h"
#include "game/racing/player_bike_input.h"

namespace game {
namespace {

void show(const engine::ObjectRef& o, bool on) {
  if (engine::GameObject* g = o.get()) g->setActive(on);
}

void setText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
  if (engine::ui::Text* t = label.get()) t->text = text;
}

void placeAt(engine::GameObject& object, const engine::GameObject& spot) {
  object.transform().setPosition(spot.transform().position());
  object.transform().setRotation(spot.transform().rotation());
}

}  // namespace

// Scene objects and null come straight back. For a template, copies_ is searched by its original,
// so repeated calls, and two list entries naming the same template, give the same copy. The
// standings may therefore ask before or after start() does.
engine::GameObject* GameManagerRace::racer(engine::GameObject* entry) {
  if (!entry || !entry->isTemplate()) return entry;
  for (const Copy& c : copies_)
    if (c.original.get() == entry) return c.copy.get();
  // Held in one batch so the copy is hidden before its creation handlers could run: it
  // wakes when the race set-up shows it, like any hidden scene object.
  world().beginBatch();
  engine::GameObject& copy = world().instantiate(*entry);
  copy.setActive(false);
  world().endBatch();
  copies_.push_back({engine::ObjectRef(entry), engine::ObjectRef(&copy)});
  return &copy;
}

// Reads the saved index on the first call and keeps the answer, so the standings and placePlayer()
// agree on the motorbike and the warning appears once. -2 means not read yet and -1 means no
// models; otherwise the result is a valid index into motorModels as it was at that first call.
int GameManagerRace::selectedMotor() {
  if (selected_ != -2) return selected_;
  const int count = static_cast<int>(motorModels.size());
  int m = engine::Prefs::getInt(keys::SelectedMotor, 0);
  if (count == 0) {
    selected_ = -1;
    return selected_;
  }
  if (m < 0 || m >= count) {
    engine::log::warning("\"SelectedMotor\" is " + std::to_string(m) + ", outside the " +
                         std::to_string(count) + " motorbikes of this race; racing motorbike 0.");
    m = 0;
  }
  selected_ = m;
  return selected_;
}

void GameManagerRace::start() {
  // The last race may have ended with an opponent's finish, which stops time, and "Balapan
  // Lagi" comes straight back here: at time scale 0 the countdown would never end.
  world().time().timeScale = 1;
  UangCount = money::storedBalance(UangCount);
  setText(TextUang, "Money: " + engine::text::fromInt(UangCount));
  // RacePosition reaches the finish screen through this reference and treats the manager as not
  // running until it is set.
  instance = engine::Ref<GameManagerRace>(this);
  show(tombolGasPlayer, false);
  // Started before the checks below, so the countdown and release() still run when a missing track
  // or opponent list ends the set-up early.
  startRoutine(StartCountdown());
  if (engine::ui::Text* label = textRaceposition.get()) label->gameObject().setActive(true);

  if (track.empty()) {
    engine::log::error("GameManagerRace: no track to race on; the race is not set up.");
    return;
  }
  if (motorAI.empty()) {
    engine::log::error("GameManagerRace: no candidate opponent; the race is not set up.");
    return;
  }
  engine::Random& random = world().random();
  // The same t indexes track, both spawn lists and waypointLoops, so those lists must keep the
  // same order.
  const int t = random.range(0, static_cast<int>(track.size()));
  // Hiding comes before placing: placeOpponent() and placePlayer() switch their chosen spot and
  // motorbike on, and these loops would switch them off again if they ran later. Calling racer()
  // for each candidate also makes the hidden copies of template opponents here.
  for (auto& spot : posisiSpawn_BalapAI) show(spot, false);
  for (auto& spot : posisiSpawn_Balap) show(spot, false);
  for (auto& entry : motorAI)
    if (engine::GameObject* o = racer(entry.get())) o->setActive(false);
  const int c = random.range(0, static_cast<int>(motorAI.size()));
  for (size_t i = 0; i < track.size(); ++i) show(track[i], static_cast<int>(i) == t);
  chosenTrack_ = t;

  placeOpponent(t, c);
  placePlayer(t);

  engine::log::info(engine::text::fromInt(t));
  // Gives "(none)" for a spawn list shorter than the track list or an unset entry, so logging
  // never reads past the end.
  const auto spotName = [t](const std::vector<engine::ObjectRef>& spots) -> std::string {
    if (t >= static_cast<int>(spots.size()) || !spots[static_cast<size_t>(t)]) return "(none)";
    return spots[static_cast<size_t>(t)]->name;
  };
  engine::log::info(spotName(posisiSpawn_BalapAI));
  engine::log::info(spotName(posisiSpawn_Balap));
}

// The checks come before any change to the scene, so a failed one leaves spot and motorbike hidden
// and opponent() null. A track beyond the end of the spawn list has no opponent and logs nothing.
void GameManagerRace::placeOpponent(int t, int c) {
  if (t >= static_cast<int>(posisiSpawn_BalapAI.size())) return;
  engine::GameObject* bike = racer(motorAI[static_cast<size_t>(c)].get());
  engine::GameObject* spot = posisiSpawn_BalapAI[static_cast<size_t>(t)].get();
  if (!bike || !spot) {
    engine::log::error("GameManagerRace: opponent " + std::to_string(c) + " or its start spot on track " +
                       std::to_string(t) + " is not set; the race has no opponent.");
    return;
  }
  if (!bike->getComponent<AIBikeControl>()) {
    engine::log::error("GameManagerRace: opponent \"" + bike->name + "\" carries no AIBikeControl; it stays away.");
    return;
  }
  AIBikeControl& control = *bike->getComponent<AIBikeControl>();
  control.gameManagerInGame = engine::ObjectRef(&gameObject());
  if (t < static_cast<int>(waypointLoops.size()))
    if (engine::GameObject* loop = waypointLoops[static_cast<size_t>(t)].get()) {
      // The loop replaces the opponent's own list instead of extending it, and the index restarts
      // because the old one could lie past the end: index 5 means nothing in a loop of 4
      // waypoints.
      control.waypoints.clear();
      for (engine::GameObject* w : loop->children()) control.waypoints.emplace_back(w);
      control.targetWaypointIndex = 0;
    }
  spot->setActive(true);
  // Placed (and given its loop) before it is shown, so its set-up builds the wheels where it starts.
  placeAt(*bike, *spot);
  bike->setActive(true);
  opponent_ = engine::ObjectRef(bike);
}

// Shows the chosen motorbike and points the camera and HUD at it, but leaves the input out:
// release() connects that at the start signal. Scene models are hidden before the spot is checked,
// so a track without a player spot shows none of them.
void GameManagerRace::placePlayer(int t) {
  const int m = selectedMotor();
  if (m < 0) {
    engine::log::error("GameManagerRace: no motorbike models for the player.");
    return;
  }
  // A template entry that nobody asked for stays a template: nothing to hide.
  for (auto& entry : motorModels)
    if (engine::GameObject* o = entry.get(); o && !o->isTemplate()) o->setActive(false);
  if (t >= static_cast<int>(posisiSpawn_Balap.size())) return;
  engine::GameObject* bike = racer(motorModels[static_cast<size_t>(m)].get());
  engine::GameObject* spot = posisiSpawn_Balap[static_cast<size_t>(t)].get();
  if (!bike || !spot) {
    engine::log::error("GameManagerRace: motorbike model " + std::to_string(m) + " or the player's start spot on track " +
                       std::to_string(t) + " is not set.");
    return;
  }
  spot->setActive(true);
  placeAt(*bike, *spot);
  bike->setActive(true);
  playerBike_ = engine::ObjectRef(bike);
  if (BikeChaseCamera* cam = kamera.get()) cam->target = bike;
  // Assigned even when the model carries no AIBikeControl; the HUD then holds an empty reference.
  if (BikeHud* h = hud.get()) h->bike = engine::Ref<AIBikeControl>(bike->getComponent<AIBikeControl>());
}

// From 3 the label shows 3, 2, 1 and "Go!", each followed by a one-second wait, so release() comes
// four seconds of game time after the start. The first number is shown before any decrement, so a
// starting value of 0 or 1 is still displayed once before "Go!".
engine::Routine GameManagerRace::StartCountdown() {
  setText(countdownText, engine::text::fromInt(countdownValue));
  co_await engine::wait(1);
  for (;;) {
    --countdownValue;
    if (countdownValue > 0) {
      setText(countdownText, engine::text::fromInt(countdownValue));
      co_await engine::wait(1);
      continue;
    }
    setText(countdownText, "Go!");
    co_await engine::wait(1);
    break;
  }
  release();
}

void GameManagerRace::release() {
  if (engine::ui::Text* label = countdownText.get()) label->gameObject().setActive(false);
  hitungSelesai = true;
  show(tombolGasPlayer, true);
  // Enables the control on every candidate, not just the chosen opponent; the others stay unseen
  // because their objects remain inactive. Without a placed player motorbike the input below is
  // given nothing to ride.
  for (auto& entry : motorAI) {
    engine::GameObject* o = racer(entry.get());
    if (!o) continue;
    if (AIBikeControl* bike = o->getComponent<AIBikeControl>()) bike->setEnabled(true);
  }
  // The player's motorbike takes input only from the start signal, as the throttle
  // button does: keys held during the countdown must not jump the start.
  if (engine::GameObject* bike = playerBike_.get())
    if (AIBikeControl* control = bike->getComponent<AIBikeControl>())
      if (PlayerBikeInput* input = pemain.get()) input->ride(*control);
}

// Never inside the tap that asked: the scene changes at the end of the frame, after the
// saved settings are written out.
void GameManagerRace::BalapanLagi() { changeSceneAtEndOfFrame(*this, raceScene); }

void GameManagerRace::KembaliKeGarasi() { changeSceneAtEndOfFrame(*this, garageScene); }

}  // namespace game

// countdownValue is not among these fields, so the countdown begins from the header's default
// unless code changes it.
RODADUA_COMPONENT(game::GameManagerRace, "GameManagerRace") {
  f.field("DeskripsiPopup", c.DeskripsiPopup);
  f.field("canvasFinishBalap", c.canvasFinishBalap);
  f.field("TextUang", c.TextUang);
  f.field("textRaceposition", c.textRaceposition);
  f.field("countdownText", c.countdownText);
  f.field("tombolGasPlayer", c.tombolGasPlayer);
  f.field("UangCount", c.UangCount);
  f.field("motorModels", c.motorModels);
  f.field("motorAI", c.motorAI);
  f.field("posisiSpawn_BalapAI", c.posisiSpawn_BalapAI);
  f.field("posisiSpawn_Balap", c.posisiSpawn_Balap);
  f.field("track", c.track);
  f.field("waypointLoops", c.waypointLoops);
  f.field("pemain", c.pemain);
  f.field("kamera", c.kamera);
  f.field("hud", c.hud);
  f.field("raceScene", c.raceScene);
  f.field("garageScene", c.garageScene);
  f.operation("BalapanLagi", &game::GameManagerRace::BalapanLagi);
  f.operation("KembaliKeGarasi", &game::GameManagerRace::KembaliKeGarasi);
}
