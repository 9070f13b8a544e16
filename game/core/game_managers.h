#pragma once
// The workshop's game manager: mirrors the saved balance on screen every frame, opens and
// closes the shop, plays the short sound effects by index for everyone else and credits a
// shopper's payment with a money pickup at the drop point.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/graphic.h"

namespace game {

class GameManagers : public engine::Behaviour<GameManagers> {
 public:
  // The live game manager; reads absent once it was removed with its scene.
  static engine::Ref<GameManagers> instance;

  // Mirror of "PlayerMoney" (a negative stored value shows as 0); its start value only
  // counts while the key is absent.
  int money = 0;
  // Template of the money pickup that DropMoney spawns.
  engine::ObjectRef moneyPrefab;
  // Where shopper payments are dropped.
  engine::ObjectRef moneyDropLocation;
  // The sound effects, by index (see PlayAudio's callers for the numbering).
  engine::media::AudioClipList audioClips;
  // Kept for the scene's sake; the effects play at the manager's position instead.
  engine::Ref<engine::media::AudioSource> source;
  // True while the shop is open; the spawners only send people in while it is.
  bool isShopOpen = false;
  // Shows the balance.
  engine::Ref<engine::ui::Text> moneyText;
  // Shows "Toko Buka" or "Toko Tutup".
  engine::Ref<engine::ui::Text> StatusToko;
  // The shop gate (designer content only).
  engine::ObjectRef Gerbang;
  // The gate's animation, with the bool parameters "buka" and "tutup".
  engine::Ref<engine::media::Animator> gateAnimator;
  // Element 0 shows while the shop is closed, element 1 while it is open.
  std::vector<engine::ObjectRef> btnStatusToko;

  // Claims `instance`, or removes this object when another manager is alive.
  void awake() override;
  // Refreshes the display.
  void update() override;

  // Plays clip `index` once at the manager's position; logs an error for a bad index.
  void PlayAudio(int index);
  // Changes the balance by `amount`; a change that would go below 0 is silently refused.
  void UpdateMoney(int amount);
  // Credits a payment and drops one money pickup; the balance saturates at 0 and at the top.
  void AddMoney(int amount);
  // Spawns `amount` money pickups stacked 0.01 apart at the drop point.
  void DropMoney(int amount);
  // Shop-state widgets and balance label from the store.
  void UpdateMoneyDisplay();
  // Opens a closed shop or closes an open one (bound to the HUD buttons).
  void ToggleShopStatus();
  // Advertisement warning hook; filled in with the rewards.
  void ShowNotification();
  // Interstitial advertisement hook; filled in with the rewards.
  void RequestAd();

 private:
  bool notificationShown = false;
  // A missing HUD widget has been reported.
  bool widgetsReported_ = false;
};

}  // namespace game
