#include "engine/prefs/prefs.h"

#include "engine/core/world.h"

namespace engine {

namespace {
PrefsStore*& installed() {
  static PrefsStore* store = nullptr;
  return store;
}
PrefsStore& memoryStore() {
  static PrefsStore store;
  return store;
}
}  // namespace

void Prefs::install(PrefsStore* store) { installed() = store; }

PrefsStore& Prefs::store() {
  PrefsStore* s = installed();
  return s ? *s : memoryStore();
}

void Prefs::attachTo(World& world) {
  // Looks the store up at the event, not now: the installed one may change in between.
  world.addAppListener([](AppEvent e) {
    if (e == AppEvent::Pause || e == AppEvent::Quit) Prefs::flush();
  });
  // A phone that kills the game (or a crash) then loses at most the last few seconds of
  // play, not every coin since the last purchase. Real time: a race paused at time scale 0
  // still saves what it paid.
  world.addFrameListener([&world, lastSave = 0.0]() mutable {
    const double now = world.time().unscaledTime;
    if (now - lastSave < kAutoSaveSeconds) return;
    lastSave = now;
    if (Prefs::store().pendingCount() > 0) Prefs::flush();
  });
}

ScopedPrefs::ScopedPrefs() : previous_(installed()) { Prefs::install(&store_); }
ScopedPrefs::~ScopedPrefs() { Prefs::install(previous_); }

}  // namespace engine
