#pragma once
// Scene and template files (JSON) under the scenes folder, made into objects.
//
// A scene is <scenes>/NAME.json; a template is <scenes>/templates/NAME.json. The format is
// described in scenes/README.md. A template is loaded with the scene that lists it in its
// "templates" or that names it in a reference field (and so on, through templates naming
// templates); nothing else is loaded.
//
// Everything a load reaches is parsed and checked before the first object is made: a bad
// file fails with one message "<file>: <place>: <what was expected>", e.g.
//   Workshop.json: objects[3].components.Magnet.pickupRadius: expected a number, found "x"
// and the world is left as it was.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine::scene {

// Supplies a file's text by its path relative to the scenes folder ("Workshop.json",
// "templates/Coin.json"); nullopt when there is no such file.
using FileSource = std::function<std::optional<std::string>(const std::string& relativePath)>;

// Files read from a folder on disk.
FileSource folderFiles(const std::string& folder);

class SceneLoader {
 public:
  // Reads files from the scenes folder on disk; scene names are the folder's *.json files.
  explicit SceneLoader(std::string scenesDir);
  // Reads files through `files`; scene names are `sceneNames` (tests, fuzzing).
  SceneLoader(FileSource files, std::vector<std::string> sceneNames);

  // Adds scene NAME's objects and templates to the world (a World::registerScene builder
  // calls this after the world is cleared). A bad file throws engine::Failure with the
  // message above and creates nothing.
  void load(World& world, const std::string& name) const;
  // As load, but returns the message ("" when it loaded) instead of throwing.
  std::string tryLoad(World& world, const std::string& name) const;
  // Parses and checks a scene without creating anything: the message, or "".
  std::string check(const std::string& name) const;
  // Makes templates/NAME.json a template (the world's own when it has one by that name).
  GameObject& loadTemplate(World& world, const std::string& name) const;
  // The scene names this loader knows.
  std::vector<std::string> sceneNames() const;
  // Registers a builder for every known scene with World::registerScene.
  void registerScenes(World& world) const;

 private:
  FileSource files_;
  std::string dir_;
  std::vector<std::string> names_;
};

}  // namespace engine::scene
