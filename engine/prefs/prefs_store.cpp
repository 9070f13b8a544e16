#include "engine/prefs/prefs_store.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs_database.h"

namespace engine {

PrefsStore::PrefsStore() = default;
PrefsStore::~PrefsStore() = default;

bool PrefsStore::open(const std::filesystem::path& file) {
  close();
  std::vector<PrefsDatabase::Row> rows;
  database_ = PrefsDatabase::open(file, rows);
  // A read-only file still lends its values, even though nothing will be written back.
  for (auto& [key, value] : rows) values_.insert_or_assign(std::move(key), Entry{std::move(value), false});
  if (database_) file_ = file;
  return database_ != nullptr;
}

bool PrefsStore::openFolder(const std::filesystem::path& folder) { return open(folder / "prefs.sqlite"); }

void PrefsStore::close() {
  database_.reset();
  file_.clear();
  values_.clear();
  pending_.clear();
}

const PrefsStore::Entry* PrefsStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool PrefsStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

int PrefsStore::getInt(std::string_view key, int fallback) const {
  const Entry* e = find(key);
  const int* v = e ? std::get_if<int>(&e->value) : nullptr;
  return v ? *v : fallback;
}

float PrefsStore::getFloat(std::string_view key, float fallback) const {
  const Entry* e = find(key);
  const float* v = e ? std::get_if<float>(&e->value) : nullptr;
  return v ? *v : fallback;
}

std::string PrefsStore::getString(std::string_view key) const { return getString(key, std::string_view{}); }

std::string PrefsStore::getString(std::string_view key, const char* fallback) const {
  return getString(key, fallback ? std::string_view(fallback) : std::string_view{});
}

std::string PrefsStore::getString(std::string_view key, std::string_view fallback) const {
  const Entry* e = find(key);
  const std::string* v = e ? std::get_if<std::string>(&e->value) : nullptr;
  return v ? *v : std::string(fallback);
}

void PrefsStore::store(std::string_view key, PrefsValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
  it->second.value = std::move(value);
  if (!it->second.pending) {
    it->second.pending = true;
    pending_.push_back(it->first);
  }
}

void PrefsStore::setInt(std::string_view key, int value) { store(key, value); }
void PrefsStore::setFloat(std::string_view key, float value) { store(key, value); }
void PrefsStore::setString(std::string_view key, std::string_view value) { store(key, std::string(value)); }

bool PrefsStore::flush() {
  if (pending_.empty()) return true;
  if (database_) {
    std::vector<PrefsDatabase::Change> changes;
    changes.reserve(pending_.size());
    for (const std::string& key : pending_) {
      const auto it = values_.find(key);
      changes.emplace_back(&it->first, &it->second.value);
    }
    std::string error;
    if (!database_->write(changes, error)) {
      log::error("Saved settings could not be written to " + file_.string() + " (" + error +
                 "); the changes are kept for the next flush");
      return false;
    }
  }
  for (const std::string& key : pending_) values_.find(key)->second.pending = false;
  pending_.clear();
  return true;
}

std::string PrefsStore::integrityReport() const { return database_ ? database_->integrityReport() : std::string(); }

}  // namespace engine
