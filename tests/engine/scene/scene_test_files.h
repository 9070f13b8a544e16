#pragma once
// Scene files held in memory, so each test shows the file it loads.
#include <map>
#include <string>

#include "engine/scene/scene_loader.h"

namespace scenetest {

struct Files {
  std::map<std::string, std::string> byPath;
  engine::scene::FileSource source() const {
    auto copy = byPath;
    return [copy](const std::string& path) -> std::optional<std::string> {
      auto it = copy.find(path);
      if (it == copy.end()) return std::nullopt;
      return it->second;
    };
  }
  engine::scene::SceneLoader loader() const { return engine::scene::SceneLoader(source(), {}); }
};

}  // namespace scenetest
