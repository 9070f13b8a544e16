/*
 * Picks the data folder from the environment, tries to create it and names the settings file
 * inside it; each call reads the environment again.
 */
#include "engine/prefs/prefs_folder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// The XDG rule: a relative value is invalid and must be ignored.
const char* absoluteOrNull(const char* v) { return v && v[0] == '/' ? v : nullptr; }
}  // namespace

fs::path prefsFolder() {
  fs::path base;
  if (const char* xdg = absoluteOrNull(std::getenv("XDG_DATA_HOME")))
    base = xdg;
  else if (const char* home = absoluteOrNull(std::getenv("HOME")))
    base = fs::path(home) / ".local" / "share";
  else
    base = fs::current_path() / ".local" / "share";
  // With XDG_DATA_HOME set to the relative "data" and HOME to "/home/me", this gives
  // /home/me/.local/share/rodadua.
  const fs::path folder = base / "rodadua";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) log::error("Data folder " + folder.string() + " could not be created (" + ec.message() + ")");
  return folder;
}

fs::path prefsFile() { return prefsFolder() / "prefs.sqlite"; }

}  // namespace engine
