#pragma once
// The game manager's two advertisement hooks (GameManagers.ShowNotification and
// GameManagers.RequestAd), kept with the rewards they belong to.
namespace game::adhooks {

// Pops the advertisement warning (notification panel 3) in and logs "Iklan akan muncul
// dalam 1 menit", once: `shown` is the game manager's flag for this scene load.
void showNotification(bool& shown);
// Asks the live AdsManager for an interstitial, then logs "Muncul iklan...". Without an
// AdsManager this fails like any missing reference (logged, nothing shown).
void requestAd();

}  // namespace game::adhooks
