#pragma once
// The garage: the motorbikes shown one at a time on the turntable, bought with coins and
// ridden in a free ride ("Simple") or a race ("Track"). Ownership and the chosen motorbike
// live in the saved settings: each motorbike's `name` holds its bought flag and
// "SelectedMotor" the index the riding scenes read.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widget.h"
#include "game/garage/motor_data.h"

namespace game {

class ShopManager : public engine::Behaviour<ShopManager> {
 public:
  // Status line colours: owned, not affordable, affordable ((255, 235, 4) of 255).
  static constexpr engine::Color kOwnedColor{1, 1, 1, 1};
  static constexpr engine::Color kTooPoorColor{1, 0, 0, 1};
  static constexpr engine::Color kAffordableColor{1, 0.92156863f, 0.015686275f, 1};
  // Coins one press of the debug money key adds.
  static constexpr int kDebugMoneyStep = 50;
  // Off in a normal run: the program's developer option switches the key on.
  static inline bool debugMoneyKey = false;
  // The key (as the input names it) that adds coins while debugMoneyKey is on.
  static constexpr const char* kDebugMoneyKeyName = "f";

  // The coin balance.
  engine::Ref<engine::ui::Text> UangKamu;
  // The name of the motorbike on show.
  engine::Ref<engine::ui::Text> NamaItem;
  // "Sudah di Beli", "Uang kamu belum cukup" or "Bisa di Beli !".
  engine::Ref<engine::ui::Text> StatusItem3DText;
  // The balance read at start-up; grows by 50 with each press of the debug money key.
  int uangCount = 0;
  // Buys the motorbike on show; its child label shows "Beli " and the price.
  engine::Ref<engine::ui::Button> buyButton;
  // Starts a race; shown for owned motorbikes only.
  engine::Ref<engine::ui::Button> RaceButton;
  // Index of the motorbike on show, into motorModels and MotorDataList.
  int currentMotorIndex = 0;
  // The model of each motorbike in garage order; exactly one is shown at a time.
  std::vector<engine::ObjectRef> motorModels;
  // The records, in the same order as the models.
  std::vector<MotorData> MotorDataList;
  // Templates of the motorbikes to show, in garage order: at start-up a shape-only copy of
  // each (no physics, no behaviour) is placed on `turntable` and appended to motorModels,
  // so the garage can show the riding scenes' own motorbike templates.
  std::vector<engine::ObjectRef> motorTemplates;
  // Where the copies of motorTemplates stand (their local pose is the template's).
  engine::ObjectRef turntable;

  // The opening: the four camera views, shown one after another.
  std::vector<engine::ObjectRef> Kamera;
  // Buttons sliding in at the end of the opening: the top row, the five placed one by one,
  // the bottom row.
  std::vector<engine::Ref<engine::ui::Widget>> TombolAtas;
  std::vector<engine::Ref<engine::ui::Widget>> TombolManual;
  std::vector<engine::Ref<engine::ui::Widget>> TombolBawah;
  // Runs CountdownCoroutine when the garage opens.
  bool playOpeningOnStart = false;

  // Normal speed, 60 frames a second, ownership from the saved settings, the saved
  // selection on show (motorbike 0, with one warning, when it is not a motorbike here).
  void start() override;
  // The debug money key, the motorbike's display, the balance.
  void update() override;

  // Shows the next motorbike (after the last, the first).
  void ChangeNext();
  // Shows the previous motorbike (before the first, the last).
  void ChangePrevious();
  // Buys the motorbike on show: only while it is not owned and the balance is above its
  // price, however often the button is pressed.
  void unlockMotor();
  // Rides the motorbike on show in "Simple", owned or not.
  void FreeRide();
  // Races the motorbike on show in "Track".
  void RaceMode();
  // Quits the game.
  void KeluarGame();
  // The debug money key: adds 50 coins and saves them when the key went down this frame.
  void IncreaseUang();
  // The opening sequence: four camera views two seconds apart, then the buttons slide in.
  engine::Routine CountdownCoroutine();

  // Name, status line, buy and race buttons for the motorbike on show.
  void refreshDisplay();
  // The number of motorbikes that have both a model and a record.
  int motorCount() const;

 private:
  void show(int index, bool punch);
  void browse(int step);
  // "SelectedMotor" = the motorbike on show.
  void saveSelection() const;
  // Reports once that there is nothing to show.
  bool reportEmpty();

  bool emptyReported_ = false;
};

}  // namespace game
