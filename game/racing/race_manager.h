#pragma once
// `GameManagerRace`: the race scene's start. It picks a random track, brings out the
// player's chosen motorbike and one random opponent on that track's start spots, counts
// down "3", "2", "1", "Go!" a second each, then raises the start signal (`hitungSelesai`,
// read by every opponent's driver), shows the throttle button and switches the opponents'
// AIBikeControl on. The finish screen's two buttons leave the race.
//
// Motorbike and opponent entries may be scene objects (shown and hidden in place) or
// templates: a template entry is copied into the scene once, hidden, the first time anyone
// asks for it (racer()), so the standings can rank the copies like any scene object.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "game/racing/bike_chase_camera.h"
#include "game/racing/bike_hud.h"
#include "game/racing/player_bike_input.h"

namespace game {

class AIBikeControl;

class GameManagerRace : public engine::Behaviour<GameManagerRace> {
 public:
  // Message on the finish screen.
  engine::Ref<engine::ui::Text> DeskripsiPopup;
  // The finish screen.
  engine::ObjectRef canvasFinishBalap;
  // Money display.
  engine::Ref<engine::ui::Text> TextUang;
  // The race position display, shown at the start.
  engine::Ref<engine::ui::Text> textRaceposition;
  engine::Ref<engine::ui::Text> countdownText;
  // The player's on-screen throttle button, shown at "Go!".
  engine::ObjectRef tombolGasPlayer;
  // Seconds left in the countdown.
  int countdownValue = 3;
  // The countdown has ended: the race start signal.
  bool hitungSelesai = false;
  // Money read at the start.
  int UangCount = 0;
  // The player's motorbikes, indexed like the garage list.
  std::vector<engine::ObjectRef> motorModels;
  // Candidate opponents, each carrying AIBikeControl.
  std::vector<engine::ObjectRef> motorAI;
  // Opponent and player start spot of each track, indexed like `track`.
  std::vector<engine::ObjectRef> posisiSpawn_BalapAI;
  std::vector<engine::ObjectRef> posisiSpawn_Balap;
  // This component, set at start-up: the opponents read the start signal through it.
  engine::Ref<GameManagerRace> instance;
  // The tracks; exactly one is active during a race.
  std::vector<engine::ObjectRef> track;

  // The waypoint loop of each track, indexed like `track`: an object whose children are
  // the waypoints in driving order. Opponents that come from templates cannot name the
  // scene's waypoints or race manager themselves, so the race hands both to the opponent
  // it brings out (an entry left empty keeps the opponent's own list).
  std::vector<engine::ObjectRef> waypointLoops;

  // Who rides the player's motorbike (input, chase camera, HUD); none of them is needed.
  engine::Ref<PlayerBikeInput> pemain;
  engine::Ref<BikeChaseCamera> kamera;
  engine::Ref<BikeHud> hud;
  // Scenes the finish screen's buttons load.
  std::string raceScene = "Track";
  std::string garageScene = "Garage";

  // The scene object behind an entry of motorModels or motorAI (a template's copy, made
  // on the first call); the entry itself when it already is a scene object.
  engine::GameObject* racer(engine::GameObject* entry);
  // "SelectedMotor" held inside motorModels (0 with one warning when outside it); -1
  // without models.
  int selectedMotor();
  // The player's motorbike placed at the start (null before start-up or when none).
  engine::GameObject* playerBike() const { return playerBike_.get(); }
  // The opponent that races (null before start-up or when none).
  engine::GameObject* opponent() const { return opponent_.get(); }
  // The track chosen at start-up (-1 before it).
  int chosenTrack() const { return chosenTrack_; }

  // The finish screen's buttons, "Balapan Lagi" and "Kembali ke Garasi": the scene changes at
  // the end of the frame, after the saved settings are written out.
  void BalapanLagi();
  void KembaliKeGarasi();

  void start() override;

 private:
  engine::Routine StartCountdown();
  void placeOpponent(int t, int c);
  void placePlayer(int t);
  void release();

  struct Copy {
    engine::ObjectRef original;
    engine::ObjectRef copy;
  };
  std::vector<Copy> copies_;
  engine::ObjectRef holder_;
  engine::ObjectRef playerBike_;
  engine::ObjectRef opponent_;
  int chosenTrack_ = -1;
  int selected_ = -2;  // -2: not read yet
};

}  // namespace game
