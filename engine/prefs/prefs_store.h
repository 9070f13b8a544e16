#pragma once
// The saved settings: a map from a text key to one int, float or string. Reads and writes
// touch memory only; flush writes every change made since the last flush to the settings
// file in one durable transaction. Without a file the store lives in memory alone.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

// The settings file behind a store (prefs_database.h).
class PrefsDatabase;

// One stored value; the alternative held is the key's type.
using PrefsValue = std::variant<int, float, std::string>;

// One set of saved settings, in memory or backed by a file.
class PrefsStore {
 public:
  // An empty store in memory only, with no file behind it.
  PrefsStore();
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Forgets every value and loads the settings file `file`, creating it (and its folders)
  // when absent. A damaged file is kept aside under a new name and the store starts empty;
  // false (with an error logged) when the store could not get a file and stays in memory.
  bool open(const std::filesystem::path& file);
  // open() on the file "prefs.sqlite" inside `folder` (the runner's data folder option).
  bool openFolder(const std::filesystem::path& folder);
  // Drops the file (without flushing) and every value: back to an empty memory store.
  void close();
  // True while a settings file backs the store.
  bool hasFile() const { return database_ != nullptr; }
  // The file backing the store, empty in memory mode.
  const std::filesystem::path& file() const { return file_; }

  // True when the key holds a value of any type.
  bool hasKey(std::string_view key) const;
  // The int under `key`; `fallback` when absent or of another type.
  int getInt(std::string_view key, int fallback = 0) const;
  // The float under `key`; `fallback` when absent or of another type.
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  // The string under `key`; empty when absent or of another type.
  std::string getString(std::string_view key) const;
  // The string under `key`; `fallback` (a null pointer reads as empty) otherwise.
  std::string getString(std::string_view key, const char* fallback) const;
  // The string under `key`; `fallback` otherwise.
  std::string getString(std::string_view key, std::string_view fallback) const;

  // Stores an int; a value of another type under the same key is replaced.
  void setInt(std::string_view key, int value);
  // Stores a float; a value of another type under the same key is replaced.
  void setFloat(std::string_view key, float value);
  // Stores a string; a value of another type under the same key is replaced.
  void setString(std::string_view key, std::string_view value);

  // Writes every pending change in one transaction and returns once it is on storage.
  // False (with an error logged) when the write failed; the changes then stay pending.
  bool flush();
  // Number of keys changed since the last successful flush.
  size_t pendingCount() const { return pending_.size(); }
  // SQLite's "PRAGMA integrity_check" report of the file ("ok" when sound); empty without one.
  std::string integrityReport() const;

 private:
  // Lets lookups by string_view skip building a std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // A value and whether it changed since the last flush.
  struct Entry {
    PrefsValue value;
    bool pending = false;
  };
  // Sets a value of any type and marks the key pending.
  void store(std::string_view key, PrefsValue value);
  // The entry under `key`, nullptr when absent.
  const Entry* find(std::string_view key) const;

  // Every value, by key.
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> values_;
  // Keys changed since the last flush, in the order they were first changed.
  std::vector<std::string> pending_;
  // The file's connection; null in memory mode.
  std::unique_ptr<PrefsDatabase> database_;
  // Path of the open file; empty in memory mode.
  std::filesystem::path file_;
};

}  // namespace engine
