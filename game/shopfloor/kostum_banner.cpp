/*
 * Sells the banner and then its text changes, with the saved settings as the lasting record of
 * balance, purchase and text. At start the bought flag decides which controls show, and the saved
 * text goes to the set labels other than the failure one. Both paid actions run in the same order:
 * read the balance, refuse without saving when it is short, otherwise play the sound and save the
 * reduced balance with the result in one flush.
 */
#include "game/shopfloor/kostum_banner.h"

#include "engine/core/failure.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "game/core/game_managers.h"
#include "game/core/keys.h"
#include "game/core/money.h"
#include "game/core/sounds.h"
#include "game/core/text_fit.h"
#include "game/core/orvek_canvas_notif.h"

namespace game {

namespace {
constexpr int kPanelNotEnoughMoney = 1;
constexpr const char* kTooPoor = "Uang tidak cukup untuk membeli banner!";

void setShown(const engine::Ref<engine::ui::Text>& label, bool shown) {
  label->gameObject().setActive(shown);
}
}  // namespace

void KostumBanner::start() {
  if (engine::Prefs::getInt(buyKey, 0) == 1) {
    setShown(engine::at(TxtBanner, 0), true);
    setShown(engine::at(TxtBanner, 2), false);
    banner->setActive(true);
    buyButton->gameObject().setActive(false);
    changeTextButton->gameObject().setActive(true);
  } else {
    setShown(engine::at(TxtBanner, 0), false);
    banner->setActive(false);
    buyButton->gameObject().setActive(true);
    changeTextButton->gameObject().setActive(false);
  }
  // Set without notifying, so restoring the saved text does not count as the player typing.
  inputFieldTmp->setTextWithoutNotify(engine::Prefs::getString(textKey, ""));
  // Label 0 gets its text even while hidden, which is why BuyBanner() only has to switch it on.
  showText(inputFieldTmp->text);
  // The button may outlive the banner's object: the listener asks for it by reference.
  changeListener_ = changeTextButton->addListener([self = engine::Ref<KostumBanner>(this)] {
    if (KostumBanner* banner = self.get()) banner->ChangeText();
  });
}

void KostumBanner::onDestroy() {
  // Zero stands for no listener, as when start() has not run; the button itself may already be
  // gone.
  if (changeListener_ != 0)
    if (engine::ui::Button* button = changeTextButton.get()) button->removeListener(changeListener_);
  changeListener_ = 0;
}

void KostumBanner::BuyBanner() {
  const int m = money::storedBalance(keys::PlayerMoneyFallback);
  // The exact price is enough: 1500 coins pass and leave 0, while 1499 are refused.
  if (m < kPrice) {
    banner->setActive(false);
    GameManagers::instance->PlayAudio(sound::kRefused);
    setShown(engine::at(TxtBanner, 0), false);
    setShown(engine::at(TxtBanner, 2), true);
    engine::at(TxtBanner, 2)->text = kTooPoor;
    engine::log::info(kTooPoor);
    return;
  }
  banner->setActive(true);
  GameManagers::instance->PlayAudio(sound::kBannerBought);
  setShown(engine::at(TxtBanner, 0), true);
  setShown(engine::at(TxtBanner, 2), false);
  engine::Prefs::setInt(keys::PlayerMoney, m - kPrice);
  engine::Prefs::setInt(buyKey, 1);
  engine::Prefs::flush();
  buyButton->gameObject().setActive(false);
  changeTextButton->gameObject().setActive(true);
}

void KostumBanner::ChangeText() {
  const int m = money::storedBalance(keys::PlayerMoneyFallback);
  if (m < kTextPrice) {
    GameManagers::instance->PlayAudio(sound::kRefused);
    Orvek_CanvasNotif::instance->NotifCustom(kPanelNotEnoughMoney);
    return;
  }
  GameManagers::instance->PlayAudio(sound::kSuccess);
  // An empty field is applied like other text and costs the same 250 coins.
  const std::string text = inputFieldTmp->text;
  engine::Prefs::setInt(keys::PlayerMoney, m - kTextPrice);
  engine::Prefs::setString(textKey, text);
  engine::Prefs::flush();
  TextBanner = text;
  showText(text);
}

void KostumBanner::showText(const std::string& text) {
  // Sizes are recorded before the first fitting shrinks anything, and only for indexes not yet
  // covered, so later calls keep the designed values. An unset label records 0.
  for (size_t i = designedSizes_.size(); i < TxtBanner.size(); ++i)
    designedSizes_.push_back(TxtBanner[i] ? TxtBanner[i]->fontSize : 0);
  for (size_t i = 0; i < TxtBanner.size(); ++i) {
    if (i == kFailureLabel) continue;
    // The menu's and the HUD's labels must be set; a further one left unset is passed over.
    engine::ui::Text* label = i < kFailureLabel ? &*TxtBanner[i] : TxtBanner[i].get();
    if (!label) continue;
    // A recorded 0 falls back to the label's current size. A designed size of 40 lets the text
    // shrink to 14 at the least, 40 times 0.35.
    const float designed = designedSizes_[i] > 0 ? designedSizes_[i] : label->fontSize;
    text_fit::showFitted(*label, text, designed, designed * kSmallestShare);
  }
  // Fewer than two text labels is a scene error, met as the first missing one would be.
  engine::at(TxtBanner, 1);
}

}  // namespace game

// Designer fields and the operations buttons may call.
RODADUA_COMPONENT(game::KostumBanner, "KostumBanner") {
  f.field("banner", c.banner);
  f.field("buyButton", c.buyButton);
  f.field("inputFieldTmp", c.inputFieldTmp);
  f.field("changeTextButton", c.changeTextButton);
  f.field("TxtBanner", c.TxtBanner);
  f.operation("BuyBanner", &game::KostumBanner::BuyBanner);
  f.operation("ChangeText", &game::KostumBanner::ChangeText);
}
