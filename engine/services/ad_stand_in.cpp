/*
 * Shows advertisements as a timed panel, or answers at once when there is no window. In the
 * window, a show call stores its callback and opens the panel, update() advances the clock, and
 * finish() removes the panel and calls back. Both the timeout and the close control end in
 * finish(), which is where a windowed advertisement gets its answer. rewarded_ selects the
 * duration, the wording and the callback for the panel on screen.
 */
#include "engine/services/ad_stand_in.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"

namespace engine {

namespace {
// Above every canvas of the game.
constexpr int kPanelSortOrder = 1000;

GameObject& child(World& world, GameObject& parent, const char* name, Vec2 size, Vec2 anchor, Vec2 at) {
  GameObject& o = world.createObject(name, &parent);
  auto& w = o.addComponent<ui::Widget>();
  w.size = size;
  w.setAnchor(anchor);
  o.transform().setLocalPosition({at.x, at.y, 0});
  return o;
}

ui::Text& label(GameObject& o, const std::string& text, float fontSize, Color color) {
  auto& t = o.addComponent<ui::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}
}  // namespace

StandInAds::StandInAds(World& world) : world_(world) {}

// The close control's listener captures this, so the panel must not outlive the provider. A
// callback still waiting is dropped without being called.
StandInAds::~StandInAds() {
  if (GameObject* p = panel_.get()) world_.destroy(*p);
}

void StandInAds::initialise() {}

void StandInAds::showInterstitial(std::function<void()> closed) {
  if (!Advertising::windowed()) {
    if (Advertising::headlessOutcome() == AdOutcome::Fail) log::warning("The advertisement failed to load.");
    // A failed load still calls back, so a game waiting for the advertisement to close carries on.
    closed();
    return;
  }
  closed_ = std::move(closed);
  openPanel(false);
}

void StandInAds::showRewarded(std::function<void(bool)> completed) {
  if (!Advertising::windowed()) {
    const AdOutcome outcome = Advertising::headlessOutcome();
    if (outcome == AdOutcome::Fail) log::warning("The advertisement failed to load.");
    // Only Watch earns the reward; any other outcome answers false.
    completed(outcome == AdOutcome::Watch);
    return;
  }
  completed_ = std::move(completed);
  openPanel(true);
}

void StandInAds::openPanel(bool rewarded) {
  rewarded_ = rewarded;
  elapsed_ = 0;
  GameObject& root = world_.createObject("Iklan");
  root.addComponent<ui::Canvas>().sortOrder = kPanelSortOrder;
  panel_ = &root;

  GameObject& back = world_.createObject("Latar", &root);
  auto& backRect = back.addComponent<ui::Widget>();
  backRect.size = {0, 0};
  // Anchors from 0 to 1 with a zero size stretch the background over the whole canvas.
  backRect.anchorMin = {0, 0};
  backRect.anchorMax = {1, 1};
  auto& shade = back.addComponent<ui::Image>();
  shade.color = Color(0.07f, 0.09f, 0.13f, 0.97f);

  label(child(world_, back, "Judul", {1200, 160}, {0.5f, 0.5f}, {0, 260}), "Iklan", 120, Color(1, 0.85f, 0.3f));
  label(child(world_, back, "Isi", {1400, 120}, {0.5f, 0.5f}, {0, 60}),
        rewarded ? "Tonton sampai habis untuk mendapatkan hadiah" : "Iklan contoh dari Roda Dua", 48,
        Color(0.9f, 0.92f, 0.95f));
  countdown_ = &label(child(world_, back, "Hitung", {1200, 100}, {0.5f, 0.5f}, {0, -120}), "", 56,
                      Color(1, 1, 1));

  GameObject& close = child(world_, back, "Tutup", {260, 110}, {1, 1}, {-170, -100});
  close.addComponent<ui::Image>().color = Color(0.85f, 0.25f, 0.2f);
  close.addComponent<ui::Button>().addListener([this] {
    // An interstitial's control only shows once it may be used; a rewarded one ends early.
    finish(false);
  });
  label(child(world_, close, "Label", {260, 110}, {0.5f, 0.5f}, {0, 0}), "Tutup", 48, Color(1, 1, 1));
  closeControl_ = &close;
  // Fills in the countdown and sets the close control's visibility now, without waiting for the
  // first update().
  refreshPanel();
}

void StandInAds::refreshPanel() {
  if (!panel_) return;
  const float total = rewarded_ ? kRewardedSeconds : kInterstitialSeconds;
  // Rounds up, so a started second counts as whole: 0.3 s into a 5 s advertisement leaves 4.7 and
  // shows 5, and 4.2 s in leaves 0.8 and shows 1.
  const int left = static_cast<int>(std::ceil(std::max(0.0f, total - elapsed_)));
  if (ui::Text* t = countdown_.get())
    t->text = (rewarded_ ? "Hadiah dalam " : "Tertutup dalam ") + text::fromInt(left) + " detik";
  // A rewarded panel has its control from the start; an interstitial hides it at 1.9 s and shows
  // it from 2 s.
  if (GameObject* c = closeControl_.get()) c->setActive(rewarded_ || elapsed_ >= kCloseControlAfter);
}

void StandInAds::update(float realSeconds) {
  if (!panel_) return;
  elapsed_ += realSeconds;
  const float total = rewarded_ ? kRewardedSeconds : kInterstitialSeconds;
  // Tested before the refresh, so one long frame can end the advertisement directly and a
  // countdown of 0 is not drawn.
  if (elapsed_ >= total) {
    finish(true);
    return;
  }
  refreshPanel();
}

void StandInAds::finish(bool earned) {
  if (GameObject* p = panel_.get()) world_.destroy(*p);
  panel_.reset();
  closeControl_.reset();
  countdown_.reset();
  // The callbacks move into locals and the members are cleared before either is called, so a
  // callback may show another advertisement without its new panel or stored callback being wiped
  // here. The explicit nullptr matters because a moved-from std::function has an unspecified
  // value.
  auto closed = std::move(closed_);
  auto completed = std::move(completed_);
  closed_ = nullptr;
  completed_ = nullptr;
  if (rewarded_ && completed) completed(earned);
  if (!rewarded_ && closed) closed();
}

}  // namespace engine
