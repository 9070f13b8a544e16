#include "app/autoplay/shopping.h"

#include <array>

#include "engine/core/text.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/core/keys.h"
#include "game/core/orvek_canvas_notif.h"
#include "game/garage/menu_panel.h"
#include "game/garage/tab_button_controller.h"
#include "game/player/magnet.h"
#include "game/player/skill_controller.h"
#include "game/shopfloor/kostum_banner.h"
#include "game/shopfloor/tempat_expand.h"
#include "game/shopfloor/tempat_posisi.h"

namespace app {

namespace {
using Kind = Purchase::Kind;

// The order a player saves up in: the cheap first area, then the hands and the legs, the
// areas that bring exhaust and oil jobs, the banner, and the rest as the money comes.
constexpr std::array<std::pair<Kind, int>, 14> kShoppingList{{
    {Kind::Area, 0},   {Kind::Carry, 2}, {Kind::Run, 6},   {Kind::Area, 1},  {Kind::Area, 2},
    {Kind::Banner, 1}, {Kind::Area, 3},  {Kind::Carry, 3}, {Kind::Area, 4},  {Kind::Run, 10},
    {Kind::Carry, 4},  {Kind::Area, 5},  {Kind::Carry, 5}, {Kind::Area, 6},
}};

// The offer panel of a shop area on the notification canvas.
constexpr int kOfferPanel = 0;
// The label of the offer's buy control, as the player reads it.
constexpr const char* kBuyLabel = "Beli";

int balance() { return engine::Prefs::getInt(game::keys::PlayerMoney, game::keys::PlayerMoneyFallback); }
}  // namespace

std::string Purchase::name() const {
  switch (kind) {
    case Kind::Carry: return "bawa " + engine::text::fromInt(level);
    case Kind::Run: return "lari " + engine::text::fromInt(level);
    case Kind::Area: return "tempat " + engine::text::fromInt(level);
    case Kind::Banner: return "spanduk";
  }
  return {};
}

std::optional<Purchase> Shopping::next() const {
  // Hands that hold no ordinary good sell nothing but the workshop good: the carry skill
  // comes before anything else then.
  const game::Magnet* magnet = game::Magnet::instance.get();
  const bool handsEmpty = magnet && magnet->jumlahDibawa < 1;
  std::optional<Purchase> first;
  for (const auto& [kind, level] : kShoppingList) {
    Purchase p{kind, level, 0};
    if (made(p) || !available(p)) continue;
    p.price = price(p);
    if (handsEmpty && kind == Kind::Carry) return p;
    if (!first) first = p;
  }
  return first;
}

bool Shopping::affordable(const Purchase& p) const { return balance() >= p.price; }

bool Shopping::made(const Purchase& p) const {
  if (p.kind == Kind::Area)
    return game::keys::tempatListHas(engine::Prefs::getString(game::keys::SavedIDTempat, ""), p.level);
  return progress(p.kind) >= p.level;
}

bool Shopping::available(const Purchase& p) const {
  if (p.kind == Kind::Area) return spotOf(p.level) != nullptr;
  return panelButton(p.kind) != nullptr;
}

int Shopping::price(const Purchase& p) const {
  switch (p.kind) {
    case Kind::Carry:
    case Kind::Run: return game::SkillController::kPrice;
    case Kind::Banner: return game::KostumBanner::kPrice;
    case Kind::Area:
      if (game::ExpandTempat* areas = world_.findComponent<game::ExpandTempat>())
        if (const game::Tempat* area = areas->FindTempatByID(p.level)) return area->HargaTempat;
      return 0;
  }
  return 0;
}

engine::ui::Button* Shopping::panelButton(Kind kind) const {
  engine::GameObject* control = nullptr;
  if (kind == Kind::Carry || kind == Kind::Run) {
    // The skill panel's objects that it hides at the top level are its buy buttons.
    if (const game::SkillController* skills = world_.findComponent<game::SkillController>())
      control = (kind == Kind::Carry ? skills->Skill1 : skills->Skill2).get();
  } else if (kind == Kind::Banner) {
    if (const game::KostumBanner* banner = world_.findComponent<game::KostumBanner>())
      if (engine::ui::Button* b = banner->buyButton.get()) control = &b->gameObject();
  }
  // The panels live in the menu's tabs, closed most of the time: a control the panel has
  // not hidden is there to be reached by opening its tab.
  if (!control || !control->activeSelf()) return nullptr;
  return control->getComponentInChildren<engine::ui::Button>(true);
}

game::MenuPanel* Shopping::openTabOf(const engine::GameObject& control) const {
  for (game::MenuPanel* menu : world_.findComponents<game::MenuPanel>()) {
    game::TabButtonController* tabs = menu->tabs.get();
    if (!tabs) continue;
    for (size_t i = 0; i < tabs->popups.size(); ++i) {
      const engine::GameObject* popup = tabs->popups[i].get();
      if (!popup || !control.isChildOf(*popup)) continue;
      // As a person would: the menu button, then the tab.
      if (!menu->isOpen()) menu->BukaMenu();
      tabs->ShowPopup(static_cast<int>(i));
      return menu;
    }
  }
  return nullptr;
}

int Shopping::progress(Purchase::Kind kind) const {
  const game::SkillController* skills = world_.findComponent<game::SkillController>();
  switch (kind) {
    case Kind::Carry: return skills ? skills->carryLevel() : 0;
    case Kind::Run: return skills ? skills->runLevel() : 0;
    case Kind::Banner: return engine::Prefs::getInt(game::KostumBanner::buyKey, 0);
    case Kind::Area: return 0;
  }
  return 0;
}

bool Shopping::buyAtPanel(const Purchase& p) {
  engine::ui::Button* button = panelButton(p.kind);
  if (!button || !affordable(p)) return false;
  // A step of a skill may fall short of the level on the list (a save that starts below
  // it); the tap took when the level rose.
  const int before = progress(p.kind);
  game::MenuPanel* menu = button->gameObject().activeInHierarchy() ? nullptr : openTabOf(button->gameObject());
  button->click();
  if (menu) menu->TutupMenu();
  return progress(p.kind) > before;
}

engine::GameObject* Shopping::spotOf(int area) const {
  for (game::PosisiTempat* spot : world_.findComponents<game::PosisiTempat>())
    if (spot->IDTempat == area && !spot->gameObject().removalRequested()) return &spot->gameObject();
  return nullptr;
}

engine::ui::Button* Shopping::offerButton() const {
  const game::Orvek_CanvasNotif* canvas = game::Orvek_CanvasNotif::instance.get();
  if (!canvas || canvas->ObjNotif.size() <= kOfferPanel) return nullptr;
  const engine::GameObject* panel = canvas->ObjNotif[kOfferPanel].get();
  if (!panel || !panel->activeInHierarchy()) return nullptr;
  for (engine::ui::Button* b : panel->getComponentsInChildren<engine::ui::Button>())
    if (const engine::ui::Text* label = b->label(); label && label->text == kBuyLabel) return b;
  return nullptr;
}

}  // namespace app
