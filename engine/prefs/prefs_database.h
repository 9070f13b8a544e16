#pragma once
// The settings file on SQLite, as the store sees it: open (with the damaged-file handling),
// load every row, and write a batch of changes in one durable transaction. The SQLite
// handle stays behind an opaque pointer so no SQLite header leaves this room's .cpp files.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/prefs_store.h"

// SQLite's handles, declared only so the members can be named.
struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One open settings file.
class PrefsDatabase {
 public:
  // One change to write: the key and its new value.
  using Change = std::pair<const std::string*, const PrefsValue*>;
  // One row read back: the key and its value.
  using Row = std::pair<std::string, PrefsValue>;

  // What opening a file came to.
  struct Opened {
    // The connection to save through; null while saving is not possible.
    std::unique_ptr<PrefsDatabase> database;
    // True when the rows are everything the file holds (also when there was no file, or a
    // damaged one was kept aside); false when the file could not be read at all.
    bool read = false;
    // True when a damaged file was kept aside and an empty one started in its place.
    bool fresh = false;
    // Without a database: why saving is not possible, as a whole log line.
    std::string problem;
    // Keys whose rows no writer of ours could have made; left in the file untouched.
    std::vector<std::string> unreadable;
  };

  // Opens `file` and appends its rows to `rows`. Nothing is written to a file before it is
  // known to be one of ours and sound. A really damaged or foreign file is kept aside and a
  // fresh one started (one error line, logged here); a file that cannot be used now (I/O,
  // full disk, permissions, another program's lock) is left exactly as it is, read as far as
  // that is possible, and `problem` says why saving is not possible.
  static Opened open(const std::filesystem::path& file, std::vector<Row>& rows);
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Writes every change in one transaction; false with the reason in `error`. Waits for
  // another program's lock a few milliseconds at most.
  bool write(const std::vector<Change>& changes, std::string& error);
  // SQLite's integrity report, "ok" when the file is sound.
  std::string integrityReport() const;

 private:
  // Takes over an open, checked connection.
  explicit PrefsDatabase(sqlite3* db);
  // The connection, owned.
  sqlite3* db_;
  // The insert-or-update statement, prepared at the first write and kept.
  sqlite3_stmt* upsert_ = nullptr;
};

// The name a damaged `file` is kept under: "<file>.damaged-<n>" with the first n for which
// neither that name nor its journal names are taken.
std::filesystem::path damagedName(const std::filesystem::path& file);

}  // namespace engine
