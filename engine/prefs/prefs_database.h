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

  // Opens `file` and appends its rows to `rows`. A damaged file is kept aside and a fresh
  // one started (one error line); nullptr (one error line) when no file can be used.
  static std::unique_ptr<PrefsDatabase> open(const std::filesystem::path& file, std::vector<Row>& rows);
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Writes every change in one transaction; false with the reason in `error`.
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
