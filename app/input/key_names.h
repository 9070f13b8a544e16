#pragma once
// Readable key names for engine::Input::pressKey: lower-case words as a player would say
// them ("a", "space", "return", "escape", "left", "left shift", "f11").
#include <string>

namespace app::input {

// The name of an SDL key code (SDL_Keycode); empty for keys without a name.
std::string keyName(int sdlKeycode);

}  // namespace app::input
