/*
 * Asks SDL for a key's name and lower-cases it bytewise, so "Left Shift" comes back as "left
 * shift".
 */
#include "app/input/key_names.h"

#include <cctype>

#include <SDL2/SDL.h>

namespace app::input {

std::string keyName(int sdlKeycode) {
  std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace app::input
