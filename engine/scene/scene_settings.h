#pragma once
// The "settings" block of the running scene file, for the rooms that read scene-level
// settings (the navigation agent's size, for instance). Gone with the scene.
//
//   engine::NavSettings s;   // a record with void fields(engine::scene::Fields&)
//   if (auto* settings = world.findSystem<engine::scene::SceneSettings>())
//     settings->read("navigation", s);
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/scene/fields.h"

namespace engine::scene {

class SceneSettings : public System {
 public:
  explicit SceneSettings(World& world);
  ~SceneSettings() override;

  // The scene file the settings came from ("" before a file is loaded).
  const std::string& file() const { return file_; }
  // True when the settings have a block of this name.
  bool has(std::string_view block) const;
  // Fills `record` from a block; a block that is absent changes nothing and returns false.
  // A block that does not fit the record is logged as one error, changes nothing and
  // returns false.
  template <class R>
  bool read(std::string_view block, R& record) const {
    R copy = record;
    if (!readBlock(block, [&copy](Fields& f) { copy.fields(f); })) return false;
    record = std::move(copy);
    return true;
  }
  // The block's text as JSON ("" when absent), for settings no record describes.
  std::string text(std::string_view block) const;

  // Set by the scene loader: the file name and the settings as JSON text.
  void set(std::string file, const std::string& json);

 private:
  bool readBlock(std::string_view block, const std::function<void(Fields&)>& body) const;
  struct Data;
  std::string file_;
  std::unique_ptr<Data> data_;
};

}  // namespace engine::scene
