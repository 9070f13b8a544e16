#pragma once
// Advertisements behind one interface, so a real advertising package could take the place
// of our stand-in on a phone without the game noticing. The game talks to Advertising (the
// scene's system); it hands the requests to the provider and passes the provider's answers
// back on the main thread at the start of a later frame (step 1), never inside the call
// that asked, at most once each, and not at all once the scene is gone.
//
// Our own provider, the stand-in: in the window a full-screen panel "Iklan" (see
// ad_stand_in.h); headless and in scenarios every advertisement ends at once with the
// outcome set by setHeadlessOutcome (watched, skipped or failed to load).
#include <functional>
#include <memory>

#include "engine/core/world.h"

namespace engine {

// How the stand-in's advertisements end where nobody watches them.
enum class AdOutcome { Watch, Skip, Fail };

// What an advertising package offers the game.
class AdProvider {
 public:
  virtual ~AdProvider() = default;
  // Prepares the package; no answer.
  virtual void initialise() = 0;
  // Shows a full-screen advertisement; `closed` runs when it is gone.
  virtual void showInterstitial(std::function<void()> closed) = 0;
  // Shows a rewarded advertisement; `completed(true)` only when the reward was earned.
  virtual void showRewarded(std::function<void(bool)> completed) = 0;
  // Once per frame with the unscaled frame time (panels count down in real time).
  virtual void update(float realSeconds) { (void)realSeconds; }
};

// Makes the provider for a scene.
using AdProviderFactory = std::function<std::unique_ptr<AdProvider>(World&)>;

class Advertising : public System {
 public:
  explicit Advertising(World& world);
  ~Advertising() override;

  // The world's advertising system.
  static Advertising& of(World& world) { return world.system<Advertising>(); }

  // Initialises the provider (once per scene; later calls change nothing).
  void initialise();
  // Shows an interstitial; `closed` arrives in step 1 of a later frame.
  void showInterstitial(std::function<void()> closed);
  // Shows a rewarded advertisement; `completed` arrives in step 1 of a later frame. While
  // another advertisement is on screen the request is refused: it completes with false
  // (an interstitial request is closed at once) and logs one warning.
  void showRewarded(std::function<void(bool)> completed);
  // True from a show until its answer was delivered.
  bool showing() const { return showing_; }

  void advance(float dt) override;

  // --- set by the program (all scenes) ---
  // Where nobody watches (headless, scenarios): how the coming advertisements end. Watch
  // until set otherwise.
  static void setHeadlessOutcome(AdOutcome outcome);
  static AdOutcome headlessOutcome();
  // True when a window shows the stand-in's panel (the window front end sets it).
  static void setWindowed(bool windowed);
  static bool windowed();
  // Replaces the stand-in with another provider for scenes loaded from now on; empty puts
  // the stand-in back.
  static void setProviderFactory(AdProviderFactory factory);

 private:
  void deliver(std::function<void()> answer);
  void refuse(std::function<void()> answer);
  std::unique_ptr<AdProvider> provider_;
  bool initialised_ = false;
  bool showing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
