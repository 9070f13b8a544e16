#include "engine/prefs/prefs_autosave.h"

#include "engine/prefs/prefs.h"

namespace engine {

void PrefsAutoSave::afterUpdate(float) {
  // Unscaled: a paused race (time scale 0) still saves what it paid.
  const double now = world_.time().unscaledTime;
  if (now - lastSave_ < kEverySeconds) return;
  lastSave_ = now;
  if (Prefs::store().pendingCount() > 0) Prefs::flush();
}

}  // namespace engine
