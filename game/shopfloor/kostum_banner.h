#pragma once
// The custom shop banner: bought once for 1500 coins, its text changed for 250 coins a
// time. Both the purchase and the text live in the saved settings and come back at start.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"

namespace game {

class KostumBanner : public engine::Behaviour<KostumBanner> {
 public:
  // Price of the banner.
  static constexpr int kPrice = 1500;
  // Price of one text change.
  static constexpr int kTextPrice = 250;
  // Saved flag: 1 once bought.
  static constexpr const char* buyKey = "BannerBought";
  // Saved banner text.
  static constexpr const char* textKey = "BannerText";

  // The banner in the workshop; shown once bought.
  engine::ObjectRef banner;
  // The purchase control; shown until bought (bound to BuyBanner in the scene).
  engine::Ref<engine::ui::Button> buyButton;
  // Where the player types the banner text.
  engine::Ref<engine::ui::InputField> inputFieldTmp;
  // Applies the typed text; shown once bought. Wired to ChangeText at start.
  engine::Ref<engine::ui::Button> changeTextButton;
  // Labels: 0 and 1 show the banner text, 2 the purchase failure message; any further ones
  // (the board over the gate) show the banner text too. Each shows it at the largest size
  // up to its designed one that fits its rect.
  std::vector<engine::Ref<engine::ui::Text>> TxtBanner;

  // The failure message's place in TxtBanner; every other label shows the banner text.
  static constexpr size_t kFailureLabel = 2;
  // The smallest a banner label's text is shrunk to, as a share of its designed size.
  static constexpr float kSmallestShare = 0.35f;

  // Restores the bought state and text; wires the change-text button.
  void start() override;
  // Unwires the change-text button.
  void onDestroy() override;

  // Buys the banner.
  void BuyBanner();
  // Applies the typed text.
  void ChangeText();

  // The text last applied.
  const std::string& appliedText() const { return TextBanner; }

 private:
  void showText(const std::string& text);

  std::string TextBanner;
  int changeListener_ = 0;
  // Each label's designed font size, taken the first time it shows the text: the most it
  // is shown at, however often a shorter text follows a long one.
  std::vector<float> designedSizes_;
};

}  // namespace game
