#pragma once
// The game's own pictures: PNG files (rasterised from assets/icons/*.svg when the program
// is built) read once into memory, premultiplied, by name. A file that cannot be read is
// left out with a log line, so its name is drawn as a plain square. No OpenGL here.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace app::render {

// Where the build puts the rasterised icons.
inline constexpr const char* kDefaultIconsDir = RODADUA_DEFAULT_ICONS_DIR;

// One picture: RGBA rows top first, colour already multiplied by alpha so that filtering
// between an opaque edge and a clear texel does not darken the edge.
struct IconImage {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

class IconSet {
 public:
  // Larger pictures are refused: drawn at interface sizes they would only cost memory.
  static constexpr int kLargestSide = 512;

  // Reads every "<name>.png" in the folder (other files are ignored), sorted by name.
  static IconSet load(const std::string& folder);

  const std::vector<IconImage>& icons() const { return icons_; }
  // The picture of that name, or null.
  const IconImage* find(std::string_view name) const;
  // The index of the picture of that name in icons(), or -1 after one warning per name.
  int lookup(std::string_view name);

 private:
  std::vector<IconImage> icons_;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace app::render
