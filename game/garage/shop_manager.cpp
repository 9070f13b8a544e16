/*
 * Keeps the motorbike models and their records in step through one index, and sells the one on
 * show against the coin balance in the saved settings. Start-up completes the model list, works
 * out ownership and picks the saved selection; from then on each frame rewrites the labels and
 * buttons from the current record. Browsing moves the index and buying changes the record and the
 * settings. The balance is read from the settings again wherever a decision depends on it, so no
 * cached amount has to be kept in step.
 */
#include "game/garage/shop_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/tween/tween.h"
#include "game/core/keys.h"
#include "game/core/money.h"
#include "game/garage/display_copy.h"
#include "game/core/scene_change.h"

namespace game {

namespace {
constexpr const char* kOwned = "Sudah di Beli";
constexpr const char* kTooPoor = "Uang kamu belum cukup";
constexpr const char* kAffordable = "Bisa di Beli !";
constexpr const char* kBuyPrefix = "Beli ";
constexpr const char* kFreeRideScene = "Simple";
constexpr const char* kRaceScene = "Track";
constexpr int kTargetFrameRate = 60;

void setShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (engine::ui::Button* b = button.get()) b->gameObject().setActive(shown);
}
}  // namespace

int ShopManager::motorCount() const {
  // The shorter list decides, so an index below this count is valid in both: 5 models and 3
  // records give 3.
  return static_cast<int>(std::min(motorModels.size(), MotorDataList.size()));
}

void ShopManager::start() {
  world().time().timeScale = 1;
  world().time().targetFrameRate = kTargetFrameRate;
  uangCount = money::storedBalance(keys::PlayerMoneyFallback);

  for (const engine::ObjectRef& t : motorTemplates) {
    if (!t) {
      engine::log::warning("ShopManager: an entry of motorTemplates names no template.");
      continue;
    }
    // Copies go after any models already in the list, and a skipped entry leaves no gap. Records
    // are matched by the resulting position.
    motorModels.emplace_back(&spawnDisplayCopy(world(), *t, turntable.get()));
  }
  if (motorModels.size() != MotorDataList.size())
    engine::log::warning("ShopManager: " + std::to_string(motorModels.size()) + " motorbike models and " +
                         std::to_string(MotorDataList.size()) + " records; the garage shows the first " +
                         std::to_string(motorCount()) + ".");

  for (MotorData& r : MotorDataList) {
    r.isUnlocked = r.ownedInSettings();
    if (r.harga < 0)
      engine::log::warning("ShopManager: motorbike \"" + r.name + "\" has a negative price (" +
                           std::to_string(r.harga) + "); it cannot be bought.");
  }

  const int saved = engine::Prefs::getInt(keys::SelectedMotor, 0);
  currentMotorIndex = saved;
  // With 3 motorbikes, 0 to 2 pass and 3 falls back to 0. In an empty garage the saved index stays
  // as it is, because the code that uses it checks the count first.
  if (motorCount() > 0 && (saved < 0 || saved >= motorCount())) {
    // A selection saved by another version of the garage (or edited by hand) is no
    // motorbike here; reading it would be an out-of-range read.
    engine::log::warning("ShopManager: SelectedMotor " + std::to_string(saved) + " is not one of the " +
                         std::to_string(motorCount()) + " motorbikes; showing motorbike 0.");
    currentMotorIndex = 0;
  }

  // Every model is hidden first, including those beyond motorCount() that browsing never reaches,
  // so the one shown next stands alone.
  for (const engine::ObjectRef& m : motorModels)
    if (engine::GameObject* model = m.get()) model->setActive(false);
  if (motorCount() > 0) show(currentMotorIndex, false);
  else reportEmpty();

  if (playOpeningOnStart) startRoutine(CountdownCoroutine());
}

void ShopManager::update() {
  // The money key comes before the refresh, so coins added in this frame already count for the
  // status line and the buy button.
  IncreaseUang();
  refreshDisplay();
  if (engine::ui::Text* label = UangKamu.get())
    label->text = engine::text::fromInt(money::storedBalance(keys::PlayerMoneyFallback));
}

// Returns true when the caller must stop because no index would be valid; the flag keeps repeated
// button presses from filling the log.
bool ShopManager::reportEmpty() {
  if (motorCount() > 0) return false;
  if (!emptyReported_) engine::log::warning("ShopManager: there is no motorbike to show.");
  emptyReported_ = true;
  return true;
}

void ShopManager::refreshDisplay() {
  if (motorCount() == 0) return;
  const MotorData& r = engine::at(MotorDataList, currentMotorIndex);
  if (engine::ui::Text* name = NamaItem.get()) name->text = r.name;
  engine::ui::Text* status = StatusItem3DText.get();
  auto setStatus = [status](const char* text, engine::Color color) {
    if (!status) return;
    status->text = text;
    status->color = color;
  };
  if (r.isUnlocked) {
    setStatus(kOwned, kOwnedColor);
    setShown(RaceButton, true);
    setShown(buyButton, false);
    return;
  }
  // The refusal is set first and replaced below once the balance proves high enough.
  setStatus(kTooPoor, kTooPoorColor);
  setShown(RaceButton, false);
  setShown(buyButton, true);
  engine::ui::Button* buy = buyButton.get();
  if (buy)
    if (engine::ui::Text* price = buy->label()) price->text = kBuyPrefix + engine::text::fromInt(r.harga);
  // A balance equal to the price is not enough.
  const bool affordable = r.harga < money::storedBalance(keys::PlayerMoneyFallback);
  // With a price of 500, a balance of 500 keeps the refusal and a disabled button, while 501 makes
  // it affordable.
  if (affordable) setStatus(kAffordable, kAffordableColor);
  if (buy) buy->interactable = affordable;
}

// Only activates the new model, so the caller must have hidden the previous one. The index moves
// even when the model is gone, so the name and price still follow the browsing. Start-up passes
// punch as false to show the first motorbike without the bounce.
void ShopManager::show(int index, bool punch) {
  currentMotorIndex = index;
  engine::GameObject* model = engine::at(motorModels, index).get();
  if (!model) return;
  model->setActive(true);
  if (!punch) return;
  // A punch still running (quick browsing round the list) is finished first: a new punch
  // would otherwise start from the swollen scale and leave the model that size.
  engine::tween::kill(*model, true);
  engine::tween::punchScale(*model, {0.2f, 0.2f, 0.2f}, 0.25f, 10, 1);
}

void ShopManager::browse(int step) {
  if (reportEmpty()) return;
  const int n = motorCount();
  // The old model is hidden before show() overwrites the index that finds it. With a single
  // motorbike this hides and reshows the same model.
  if (engine::GameObject* model = engine::at(motorModels, currentMotorIndex).get()) model->setActive(false);
  // C++ keeps the sign of a remainder, so n is added before the second one. With n = 3, stepping
  // back from 0 gives -1, then 2 % 3 = 2; stepping on from 2 gives 0, then 3 % 3 = 0.
  show(((currentMotorIndex + step) % n + n) % n, true);
  // Browsing over a motorbike not owned keeps the saved selection.
  if (engine::at(MotorDataList, currentMotorIndex).isUnlocked) saveSelection();
}

void ShopManager::ChangeNext() { browse(1); }

void ShopManager::ChangePrevious() { browse(-1); }

void ShopManager::saveSelection() const { engine::Prefs::setInt(keys::SelectedMotor, currentMotorIndex); }

// Decides the sale again from the record and a fresh balance. A negative price is refused because
// subtracting it would add coins.
void ShopManager::unlockMotor() {
  if (reportEmpty()) return;
  MotorData& r = engine::at(MotorDataList, currentMotorIndex);
  const int balance = money::storedBalance(keys::PlayerMoneyFallback);
  // The button's clickable state is last frame's: a second press in the same frame, or a
  // balance spent elsewhere since, must find nothing to buy rather than charge again.
  if (r.isUnlocked || r.harga < 0 || !(r.harga < balance)) return;
  // The bought flag, the selection and the reduced balance are all set before the single flush. A
  // price of 500 from a balance of 800 stores 300.
  engine::Prefs::setInt(r.name, 1);
  saveSelection();
  // Must precede refreshDisplay(), which chooses between the race and buy buttons by this flag; it
  // also stops a second press from charging again.
  r.isUnlocked = true;
  engine::Prefs::setInt(keys::PlayerMoney, balance - r.harga);
  engine::Prefs::flush();
  refreshDisplay();
  if (engine::ui::Text* label = UangKamu.get()) label->text = engine::text::fromInt(balance - r.harga);
}

void ShopManager::FreeRide() {
  // Unlike browsing, this saves the motorbike on show even when it is not owned. An empty garage
  // leaves the saved selection untouched.
  if (motorCount() > 0) saveSelection();
  changeSceneAtEndOfFrame(*this, kFreeRideScene);
}

void ShopManager::RaceMode() {
  if (motorCount() > 0) saveSelection();
  changeSceneAtEndOfFrame(*this, kRaceScene);
}

void ShopManager::KeluarGame() { world().requestQuit(); }

void ShopManager::IncreaseUang() {
  if (!debugMoneyKey || !world().input().keyDown(kDebugMoneyKeyName)) return;
  // As first written the key added the whole running total each press, doubling the
  // balance every time; a press adds one step.
  uangCount = money::saturatingAdd(uangCount, kDebugMoneyStep);
  // The saved balance is the base, not uangCount, which purchases do not lower. Starting at 200
  // and spending 100, one press saves 150 while uangCount reaches 250.
  const int balance = money::storedBalance(keys::PlayerMoneyFallback);
  engine::Prefs::setInt(keys::PlayerMoney, money::saturatingAdd(balance, kDebugMoneyStep));
  engine::Prefs::flush();
}

}  // namespace game

// Designer fields and the operations the garage's buttons call.
RODADUA_COMPONENT(game::ShopManager, "ShopManager") {
  f.field("UangKamu", c.UangKamu);
  f.field("NamaItem", c.NamaItem);
  f.field("StatusItem3DText", c.StatusItem3DText);
  f.field("buyButton", c.buyButton);
  f.field("RaceButton", c.RaceButton);
  f.field("motorModels", c.motorModels);
  f.field("MotorDataList", c.MotorDataList);
  f.field("motorTemplates", c.motorTemplates);
  f.field("turntable", c.turntable);
  f.field("Kamera", c.Kamera);
  f.field("TombolAtas", c.TombolAtas);
  f.field("TombolManual", c.TombolManual);
  f.field("TombolBawah", c.TombolBawah);
  f.field("playOpeningOnStart", c.playOpeningOnStart);
  f.operation("ChangeNext", &game::ShopManager::ChangeNext);
  f.operation("ChangePrevious", &game::ShopManager::ChangePrevious);
  f.operation("unlockMotor", &game::ShopManager::unlockMotor);
  f.operation("FreeRide", &game::ShopManager::FreeRide);
  f.operation("RaceMode", &game::ShopManager::RaceMode);
  f.operation("KeluarGame", &game::ShopManager::KeluarGame);
}
