// Every picture the scenes name is one of the game's icons, and every icon drawn under
// assets/icons was rasterised by the build and reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/render/icon_set.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The "sprite" of every Image and the "gambar" of every service part, with where they are.
std::set<std::pair<std::string, std::string>> pictureNamesInScenes() {
  std::set<std::pair<std::string, std::string>> out;
  const std::regex field("\"(sprite|gambar)\"\\s*:\\s*\"([^\"]*)\"");
  for (const char* sub : {"scenes", "scenes/templates"})
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(RODADUA_SOURCE_DIR) / sub)) {
      if (e.path().extension() != ".json") continue;
      std::string text = readFile(e.path());
      for (std::sregex_iterator m(text.begin(), text.end(), field), end; m != end; ++m)
        if (!(*m)[2].str().empty()) out.insert({(*m)[2].str(), e.path().filename().string()});
    }
  return out;
}

TEST(IconNames, EveryPictureNamedInTheScenesIsAnIcon) {
  app::render::IconSet icons = app::render::IconSet::load(app::render::kDefaultIconsDir);
  auto named = pictureNamesInScenes();
  // The service bikes name theirs; without any name found the scan itself would be broken.
  EXPECT_TRUE(named.count({"ban", "MotorBan.json"}));
  for (const auto& [name, file] : named)
    EXPECT_NE(icons.find(name), nullptr) << "\"" << name << "\" in " << file;
}

TEST(IconNames, EveryDrawnIconIsBuiltSquareAndReadable) {
  app::render::IconSet icons = app::render::IconSet::load(app::render::kDefaultIconsDir);
  int drawn = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(RODADUA_SOURCE_DIR) / "assets/icons")) {
    if (e.path().extension() != ".svg") continue;
    ++drawn;
    std::string name = e.path().stem().string();
    const app::render::IconImage* icon = icons.find(name);
    ASSERT_NE(icon, nullptr) << name;
    EXPECT_EQ(icon->width, icon->height) << name;
    EXPECT_GE(icon->width, 128) << name;  // sharp at the largest interface sizes
  }
  EXPECT_EQ(static_cast<size_t>(drawn), icons.icons().size());
  for (const char* needed : {"ban", "knalpot", "oli", "bengkel", "koin", "kasir", "bawa", "lari", "spanduk", "tempat"})
    EXPECT_NE(icons.find(needed), nullptr) << needed;
}

}  // namespace
