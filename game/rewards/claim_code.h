#pragma once
// Claim codes: the player types a code published by the game's makers and gets 300 coins.
// The valid code is not built in: every attempt downloads a small text file from the
// designer-set address, and its trimmed content is the one code valid at that moment.
// Each device redeems a code once ("ClaimedCodes"). Also opens and closes the pop-up and
// opens the makers' social-media page.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/input_field.h"

namespace game {

class ClaimCode : public engine::Behaviour<ClaimCode> {
 public:
  // Coins paid per redeemed code.
  static constexpr int kRewardCoins = 300;

  // Where the player types the code.
  engine::Ref<engine::ui::InputField> codeInputField;
  // The redemption pop-up.
  engine::ObjectRef PopupClaim;
  // The full address of the claim-code text file (HTTP GET).
  std::string claimCodeFileName;

  // Redeems the typed code (after downloading the valid one).
  void OnClaimButtonClicked();
  // Allows another redemption and empties the field.
  void RefreshClaim();
  // Shows the pop-up.
  void ClaimMode();
  // Hides the pop-up.
  void TutupClaim();
  // Opens a social-media page in the system's browser.
  void btn_urlTiktokSarut(const std::string& URL);

  // Downloads `address` and hands its trimmed text to `completion` ("" when it failed).
  engine::Routine GetTextFromServer(std::string address, std::function<void(const std::string&)> completion);

 private:
  // Compares the server's code with what was typed and redeems it.
  void compare(const std::string& inputCode, const std::string& serverText);
  void refuse(const char* line, bool withSound);

  bool isCodeClaimed = false;
};

}  // namespace game
