#include "game/core/keys.h"

#include <algorithm>

#include "engine/core/text.h"

namespace game::keys {

std::vector<int> parseTempatList(std::string_view saved) {
  std::vector<int> out;
  for (const std::string& piece : engine::text::split(saved, ',')) {
    if (auto n = engine::text::parseInt(piece)) out.push_back(*n);
  }
  return out;
}

bool tempatListHas(std::string_view saved, int id) {
  const std::vector<int> ids = parseTempatList(saved);
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::string appendTempat(std::string_view saved, int id) {
  // Joining the split pieces again, rather than just adding ",n", keeps the stored text
  // exactly as the older saves built it, also when a save holds stray pieces.
  std::vector<std::string> pieces = engine::text::split(saved, ',');
  pieces.push_back(engine::text::fromInt(id));
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += ',';
    out += pieces[i];
  }
  return out;
}

}  // namespace game::keys
