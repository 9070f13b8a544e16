#include "engine/prefs/prefs.h"

#include "engine/core/world.h"
#include "engine/prefs/prefs_autosave.h"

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
  world.system<PrefsAutoSave>();
}

ScopedPrefs::ScopedPrefs() : previous_(installed()) { Prefs::install(&store_); }
ScopedPrefs::~ScopedPrefs() { Prefs::install(previous_); }

}  // namespace engine
