/*
 * Passes advertisement requests to one provider and brings its answers back through the world's
 * posted calls. A show call first tests showing_: a busy system refuses, otherwise it initialises
 * the provider if need be, raises the flag and hands over a wrapped callback. That wrapper goes to
 * deliver, which lowers the flag and runs the game's callback later. The settings are shared by
 * the whole process and outlive a scene, while the provider and the flags belong to one
 * Advertising.
 */
#include "engine/services/advertising.h"

#include "engine/core/log.h"
#include "engine/services/ad_stand_in.h"

namespace engine {

namespace {
struct Settings {
  AdOutcome outcome = AdOutcome::Watch;
  bool windowed = false;
  AdProviderFactory factory;
};
Settings& settings() {
  static Settings s;
  return s;
}
}  // namespace

Advertising::Advertising(World& world) : System(world) {
  if (settings().factory) provider_ = settings().factory(world);
  // Also covers a factory that returns null, so provider_ is set from here on and later calls use
  // it unchecked.
  if (!provider_) provider_ = std::make_unique<StandInAds>(world);
}

Advertising::~Advertising() { *alive_ = false; }

void Advertising::setHeadlessOutcome(AdOutcome outcome) { settings().outcome = outcome; }
AdOutcome Advertising::headlessOutcome() { return settings().outcome; }
void Advertising::setWindowed(bool windowed) { settings().windowed = windowed; }
bool Advertising::windowed() { return settings().windowed; }
void Advertising::setProviderFactory(AdProviderFactory factory) { settings().factory = std::move(factory); }

void Advertising::initialise() {
  if (initialised_) return;
  // Raised before the call, so a provider that comes back here while starting is not initialised
  // twice.
  initialised_ = true;
  provider_->initialise();
}

void Advertising::deliver(std::function<void()> answer) {
  // The provider may answer inside the show call, from its own update, or (a real
  // package) much later: every answer waits for the start of the next frame.
  std::weak_ptr<bool> alive = alive_;
  world_.post([this, alive, answer = std::move(answer)] {
    if (alive.expired()) return;
    // Lowered before the answer runs, so the answer itself may show the next advertisement without
    // being refused.
    showing_ = false;
    answer();
  });
}

void Advertising::refuse(std::function<void()> answer) {
  // Unlike deliver, a refusal leaves the flag of the advertisement still on screen alone.
  std::weak_ptr<bool> alive = alive_;
  world_.post([alive, answer = std::move(answer)] {
    if (!alive.expired()) answer();
  });
}

void Advertising::showInterstitial(std::function<void()> closed) {
  if (showing_) {
    log::warning("An advertisement is already showing.");
    refuse([closed = std::move(closed)] {
      if (closed) closed();
    });
    return;
  }
  initialise();
  showing_ = true;
  // On the heap because std::function may be copied: all copies of the callback share this one
  // flag. A second answer is dropped; it would otherwise deliver an emptied callback and lower
  // showing_ under a later advertisement.
  auto once = std::make_shared<bool>(false);
  provider_->showInterstitial([this, once, closed = std::move(closed)]() mutable {
    if (*once) return;
    *once = true;
    deliver([closed = std::move(closed)] {
      if (closed) closed();
    });
  });
}

void Advertising::showRewarded(std::function<void(bool)> completed) {
  if (showing_) {
    log::warning("An advertisement is already showing.");
    refuse([completed = std::move(completed)] {
      if (completed) completed(false);
    });
    return;
  }
  initialise();
  showing_ = true;
  auto once = std::make_shared<bool>(false);
  provider_->showRewarded([this, once, completed = std::move(completed)](bool earned) mutable {
    if (*once) return;
    *once = true;
    deliver([completed = std::move(completed), earned] {
      if (completed) completed(earned);
    });
  });
}

void Advertising::advance(float dt) {
  (void)dt;
  provider_->update(world_.time().unscaledDeltaTime);
}

}  // namespace engine
