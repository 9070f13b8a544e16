#pragma once
// What the player saves up for next, and how it is bought: the skill panel's buy buttons
// and the banner's buy button are tapped; a shop area is bought by stepping onto its buy
// spot and tapping "Beli" on the offer that pops up. Reads the scene and the saved
// settings; the only thing it changes is what a tap on a button changes.
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine::ui {
class Button;
}
namespace game {
class MenuPanel;
}

namespace app {

// One thing to buy.
struct Purchase {
  enum class Kind { Carry, Run, Area, Banner };
  Kind kind = Kind::Area;
  // Carry and run: the skill level this purchase reaches. Area: the area number.
  int level = 0;
  // Coins it costs.
  int price = 0;

  // Short name for the report and messages: "bawa 2", "lari 6", "tempat 3", "spanduk".
  std::string name() const;
  bool operator==(const Purchase&) const = default;
};

class Shopping {
 public:
  // Looks at `world`.
  explicit Shopping(engine::World& world) : world_(world) {}

  // The next purchase on the list that is not made yet and that the scene offers a
  // control for; none once everything is bought.
  std::optional<Purchase> next() const;
  // The balance covers the price.
  bool affordable(const Purchase& p) const;
  // Whether this purchase has been made.
  bool made(const Purchase& p) const;
  // Taps the panel button of a skill or the banner; true when the purchase took (the skill
  // rose a step, the banner was bought).
  bool buyAtPanel(const Purchase& p);
  // The buy spot of an area still for sale, or null.
  engine::GameObject* spotOf(int area) const;
  // The "Beli" control of the area offer while the offer is up, or null.
  engine::ui::Button* offerButton() const;

 private:
  engine::ui::Button* panelButton(Purchase::Kind kind) const;
  // Opens the menu at the tab that holds `control`; the menu, or nullptr when no tab does.
  game::MenuPanel* openTabOf(const engine::GameObject& control) const;
  // The skill level or the banner flag a panel purchase raises.
  int progress(Purchase::Kind kind) const;
  int price(const Purchase& p) const;
  bool available(const Purchase& p) const;

  engine::World& world_;
};

}  // namespace app
