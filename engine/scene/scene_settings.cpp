/*
 * Keeps the running scene's settings as one parsed JSON object and serves its blocks as text or
 * through a Fields reader. set() replaces the whole object, and the lookups all search that same
 * object. Problems are logged, not thrown, so a bad block does not stop its reader.
 */
#include "engine/scene/scene_settings.h"

#include "engine/core/log.h"
#include "engine/scene/scene_build.h"

namespace engine::scene {

struct SceneSettings::Data {
  build::Json settings = build::Json::object();
};

SceneSettings::SceneSettings(World& world) : System(world), data_(std::make_unique<Data>()) {}

// Defined here because unique_ptr needs the complete Data type to delete it.
SceneSettings::~SceneSettings() = default;

void SceneSettings::set(std::string file, const std::string& json) {
  file_ = std::move(file);
  try {
    data_->settings = build::Build::parseJson(file_, json);
  } catch (const std::exception& e) {
    log::error(e.what());
    data_->settings = build::Json::object();
  }
  // Valid JSON may still be a list or null; the lookups rely on an object.
  if (!data_->settings.is_object()) data_->settings = build::Json::object();
}

bool SceneSettings::has(std::string_view block) const {
  return data_->settings.find(block) != data_->settings.end();
}

std::string SceneSettings::text(std::string_view block) const {
  auto it = data_->settings.find(block);
  return it == data_->settings.end() ? "" : it->dump();
}

bool SceneSettings::readBlock(std::string_view block, const std::function<void(Fields&)>& body) const {
  auto it = data_->settings.find(block);
  if (it == data_->settings.end()) return false;
  try {
    // The place in messages becomes, for example, "settings.navigation".
    build::JsonFieldReader r(nullptr, file_, *it, build::member("settings", block));
    r.beginRecord();
    Fields f(&r, nullptr);
    body(f);
    r.endRecord();
  } catch (const std::exception& e) {
    log::error(e.what());
    return false;
  }
  return true;
}

}  // namespace engine::scene
