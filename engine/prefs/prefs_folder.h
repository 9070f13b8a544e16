#pragma once
// Where the settings file lives by default: the user's data folder.
#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/rodadua (or ~/.local/share/rodadua when that is unset or not absolute),
// created if missing. A creation failure is logged; the path is returned regardless.
std::filesystem::path prefsFolder();
// prefsFolder() / "prefs.sqlite".
std::filesystem::path prefsFile();

}  // namespace engine
