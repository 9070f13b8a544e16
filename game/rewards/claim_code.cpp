#include "game/rewards/claim_code.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/services/url_opener.h"
#include "engine/services/web_request.h"
#include "game/core/game_managers.h"
#include "game/core/keys.h"
#include "game/core/money.h"
#include "game/core/orvek_canvas_notif.h"
#include "game/core/sounds.h"
#include "game/rewards/claim_code_text.h"

namespace game {

namespace {
// Notification panels: 4 the code was accepted, 5 any refusal.
constexpr int kAcceptedPanel = 4;
constexpr int kRefusedPanel = 5;
constexpr const char* kInvalidLine = "Kode klaim tidak valid. Silakan coba lagi.";
}  // namespace

void ClaimCode::refuse(const char* line, bool withSound) {
  if (withSound) GameManagers::instance->PlayAudio(sound::kRefused);
  Orvek_CanvasNotif::instance->NotifCustom(kRefusedPanel);
  engine::log::info(line);
}

void ClaimCode::OnClaimButtonClicked() {
  if (isCodeClaimed) {
    refuse("Kode klaim sudah digunakan sebelumnya.", true);
    return;
  }
  const std::string inputCode = codeInputField->text;
  engine::Ref<ClaimCode> self(this);
  startRoutine(GetTextFromServer(claimCodeFileName, [self, inputCode](const std::string& serverText) {
    if (ClaimCode* c = self.get()) c->compare(inputCode, serverText);
  }));
}

engine::Routine ClaimCode::GetTextFromServer(std::string address,
                                             std::function<void(const std::string&)> completion) {
  // The request lives in this routine: when the component's object goes (a scene change),
  // the routine is dropped and the transfer with it.
  engine::WebRequest request = engine::WebSystem::of(world()).get(address);
  while (!request.done()) co_await engine::nextFrame();
  const engine::WebResult& result = request.result();
  if (!result.ok) {
    engine::log::error("Gagal memuat teks dari server: " + result.error);
    completion("");
  } else {
    const std::string text = claimcodes::trim(result.body);
    completion(text);
    engine::log::info(text);
  }
}

void ClaimCode::compare(const std::string& inputCode, const std::string& serverText) {
  engine::log::info("Input Code: " + inputCode);
  engine::log::info("Claim Code dari Server: " + serverText);
  const std::string serverCode = claimcodes::trim(serverText);
  // Stored and looked up trimmed, as compared: " AB" is the code AB, already redeemed.
  const std::string code = claimcodes::trim(inputCode);
  // A comma inside a code could never be found again in the comma-separated list, so the
  // code would pay on every attempt: it is refused as invalid.
  if (serverCode.empty() || serverCode != code || code.find(',') != std::string::npos) {
    refuse(kInvalidLine, true);
    return;
  }
  if (engine::Prefs::hasKey(keys::ClaimedCodes) &&
      claimcodes::listHas(engine::Prefs::getString(keys::ClaimedCodes), code)) {
    refuse("Kode klaim sudah pernah digunakan sebelumnya.", false);
    return;
  }
  const int balance = money::storedBalance(keys::PlayerMoneyFallback);
  engine::Prefs::setInt(keys::PlayerMoney, money::saturatingAdd(balance, kRewardCoins));
  engine::Prefs::setString(keys::ClaimedCodes,
                           claimcodes::listAppend(engine::Prefs::getString(keys::ClaimedCodes), code));
  engine::Prefs::flush();
  isCodeClaimed = true;
  Orvek_CanvasNotif::instance->NotifCustom(kAcceptedPanel);
  engine::log::info("Kode klaim berhasil! Koin ditambahkan: " + std::to_string(kRewardCoins));
  codeInputField->setText("");
  GameManagers::instance->PlayAudio(sound::kSuccess);
}

void ClaimCode::RefreshClaim() {
  isCodeClaimed = false;
  codeInputField->setText("");
}

void ClaimCode::ClaimMode() { PopupClaim->setActive(true); }

void ClaimCode::TutupClaim() { PopupClaim->setActive(false); }

void ClaimCode::btn_urlTiktokSarut(const std::string& URL) { engine::UrlOpener::open(URL); }

}  // namespace game

// Designer fields and the operations buttons may call.
RODADUA_COMPONENT(game::ClaimCode, "ClaimCode") {
  f.field("codeInputField", c.codeInputField);
  f.field("PopupClaim", c.PopupClaim);
  f.field("claimCodeFileName", c.claimCodeFileName);
  f.operation("OnClaimButtonClicked", &game::ClaimCode::OnClaimButtonClicked);
  f.operation("RefreshClaim", &game::ClaimCode::RefreshClaim);
  f.operation("ClaimMode", &game::ClaimCode::ClaimMode);
  f.operation("TutupClaim", &game::ClaimCode::TutupClaim);
  f.operation("btn_urlTiktokSarut", &game::ClaimCode::btn_urlTiktokSarut);
}
