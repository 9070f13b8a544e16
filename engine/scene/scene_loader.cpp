/*
 * Turns scene and template names into objects in a World. A load reads text through the FileSource
 * and lets a Build check it; create() runs only after the check has passed, and the scene's
 * settings are handed over last. Every call makes its own Build, so no parsed state carries over
 * from one load to the next. Errors found while checking leave here as Failure or as a returned
 * message, because FileError is known only inside engine/scene.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/failure.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/scene_settings.h"

namespace engine::scene {

FileSource folderFiles(const std::string& folder) {
  return [folder](const std::string& relativePath) -> std::optional<std::string> {
    std::ifstream in(std::filesystem::path(folder) / relativePath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
}

// files_ is declared before dir_, so folderFiles reads scenesDir before it is moved from; swapping
// the two members would hand it a moved-from string.
SceneLoader::SceneLoader(std::string scenesDir) : files_(folderFiles(scenesDir)), dir_(std::move(scenesDir)) {}

SceneLoader::SceneLoader(FileSource files, std::vector<std::string> sceneNames)
    : files_(std::move(files)), names_(std::move(sceneNames)) {}

void SceneLoader::load(World& world, const std::string& name) const {
  build::Build b(world, files_);
  try {
    b.checkScene(name);
  } catch (const build::FileError& e) {
    throw Failure(e.what());
  }
  b.create();
  // A scene without settings still passes "{}", so blocks from an earlier scene do not linger.
  std::string settings = b.settings() ? b.settings()->dump() : "{}";
  world.system<SceneSettings>().set(b.sceneFile(), settings);
}

std::string SceneLoader::tryLoad(World& world, const std::string& name) const {
  try {
    // Catches std::exception, not just Failure, so an error thrown while objects are being created
    // also comes back as text.
    load(world, name);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

std::string SceneLoader::check(const std::string& name) const {
  // Checking needs a world for the templates it may already hold; an empty one has none.
  World scratch;
  build::Build b(scratch, files_);
  try {
    b.checkScene(name);
  } catch (const build::FileError& e) {
    return e.what();
  }
  return "";
}

GameObject& SceneLoader::loadTemplate(World& world, const std::string& name) const {
  if (GameObject* t = world.findTemplate(name)) return *t;
  build::Build b(world, files_);
  try {
    b.checkTemplate(name, "templates/" + name + ".json", "");
  } catch (const build::FileError& e) {
    throw Failure(e.what());
  }
  b.create();
  return *world.findTemplate(name);
}

std::vector<std::string> SceneLoader::sceneNames() const {
  if (dir_.empty()) return names_;
  std::vector<std::string> names;
  std::error_code ec;
  // Not recursive, so templates/ is not listed. With the error code, a folder that cannot be
  // opened gives an empty list instead of an exception.
  for (auto& entry : std::filesystem::directory_iterator(dir_, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

void SceneLoader::registerScenes(World& world) const {
  for (const std::string& name : sceneNames()) {
    SceneLoader copy = *this;
    // The builder holds its own copy of the loader, so it works after this one is gone.
    world.registerScene(name, [copy, name](World& w) { copy.load(w, name); });
  }
}

}  // namespace engine::scene
