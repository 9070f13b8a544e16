#pragma once
// The saved settings: a map from a text key to one int, float or string. Reads and writes
// touch memory only; flush writes every change made since the last flush to the settings
// file in one durable transaction. Without a file the store lives in memory alone.
#include <filesystem>
#include <memory>
#include <optional>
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
  // when absent. A really damaged or foreign file is kept aside under a new name and the
  // store starts empty. A file that cannot be used now (full disk, permissions, read-only
  // folder, another program's lock) is never moved or changed: the store keeps what could be
  // read (or nothing), says once in the log that saving is not possible and why, and tries
  // again at each flush. True when the store can save to the file now.
  bool open(const std::filesystem::path& file);
  // open() on the file "prefs.sqlite" inside `folder` (the runner's data folder option).
  bool openFolder(const std::filesystem::path& folder);
  // Drops the file (without flushing) and every value: back to an empty memory store.
  void close();
  // True while the store can save to its file.
  bool hasFile() const { return database_ != nullptr; }
  // The file the store saves to, also while it cannot; empty in memory mode.
  const std::filesystem::path& file() const { return file_; }

  // True when the key holds a value of any type.
  bool hasKey(std::string_view key) const;
  // A read that finds a value of another kind gives the fallback and warns once, naming the
  // key, until the key is written; the stored value stays as it is until then. An int read
  // as a float is the same number and no warning.

  // The int under `key`; `fallback` when absent or of another type.
  int getInt(std::string_view key, int fallback = 0) const;
  // getInt() held at `least` or more: a smaller stored value reads as `least`, with one
  // warning naming the key until it is written.
  int getIntAtLeast(std::string_view key, int least, int fallback) const;
  // The float under `key` (an int as the nearest float); `fallback` when absent or a string.
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  // The string under `key`; empty when absent or of another type.
  std::string getString(std::string_view key) const;
  // The string under `key`; `fallback` (a null pointer reads as empty) otherwise.
  std::string getString(std::string_view key, const char* fallback) const;
  // The string under `key`; `fallback` otherwise.
  std::string getString(std::string_view key, std::string_view fallback) const;
  // The value under `key` as stored, with no fallback and no warning; empty when absent.
  std::optional<PrefsValue> value(std::string_view key) const;

  // Stores an int; a value of another type under the same key is replaced.
  void setInt(std::string_view key, int value);
  // Stores a float; a value of another type under the same key is replaced.
  void setFloat(std::string_view key, float value);
  // Stores a string; a value of another type under the same key is replaced.
  void setString(std::string_view key, std::string_view value);

  // Writes every pending change in one transaction and returns once it is on storage. While
  // the file cannot be used it first tries to open it again. False when the changes are not
  // on storage; they then stay pending for the next flush, and the failure is logged once
  // until a flush succeeds again. A memory store has nothing to write and returns true.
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
    // A read of the wrong kind or below its least value was reported since the last write.
    mutable bool warned = false;
  };
  // Sets a value of any type and marks the key pending.
  void store(std::string_view key, PrefsValue value);
  // The entry under `key`, nullptr when absent.
  const Entry* find(std::string_view key) const;
  // The entry under `key` when it holds a T; otherwise nullptr, with the one warning when
  // the key holds another kind.
  // Logs "holds <problem>; read as <readAs>" for `key` unless already said since its last write.
  void warnOnce(std::string_view key, const Entry& e, const std::string& problem, const std::string& readAs) const;
  // Tries to get a file to save to; takes in the rows a first read of the file finds.
  bool attach();

  // Every value, by key.
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> values_;
  // Keys changed since the last flush, in the order they were first changed.
  std::vector<std::string> pending_;
  // The file's connection; null in memory mode.
  std::unique_ptr<PrefsDatabase> database_;
  // Path of the file saved to; empty in memory mode.
  std::filesystem::path file_;
  // The values hold what the file holds (false while it could never be read).
  bool fileRead_ = false;
  // A log line said that saving is not possible; a success clears it.
  bool savingReported_ = false;
  // The file's unreadable rows were reported.
  bool rowsReported_ = false;
  // Rows of a partial read of the file were taken in.
  bool partialTaken_ = false;
};

}  // namespace engine
