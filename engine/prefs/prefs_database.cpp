/*
 * Saves batches of changed settings through an SQLite connection that is already open and checked.
 * A batch runs one upsert per change inside a single transaction, so either the whole batch lands
 * or none of it. The upsert statement is prepared at the first write, reused by later ones and
 * finalized before the connection closes.
 */
#include "engine/prefs/prefs_database.h"

#include "engine/prefs/prefs_sqlite.h"

namespace engine {

using prefs_sqlite::collect;

namespace {
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
}  // namespace

PrefsDatabase::PrefsDatabase(sqlite3* db) : db_(db) {}

PrefsDatabase::~PrefsDatabase() {
  sqlite3_finalize(upsert_);
  sqlite3_close_v2(db_);
}

bool PrefsDatabase::write(const std::vector<Change>& changes, std::string& error) {
  // The message is copied before ROLLBACK runs, since that call replaces the connection's last
  // error. Autocommit is 0 only inside an open transaction, so a failed prepare or BEGIN skips the
  // rollback.
  auto fail = [&](int rc) {
    error = sqlite3_errmsg(db_);
    if (error.empty()) error = sqlite3_errstr(rc);
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  if (!upsert_) {
    if (int rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr); rc != SQLITE_OK)
      return fail(rc);
  }
  // IMMEDIATE takes the write lock up front, so another writer is met here and not halfway through
  // the batch.
  if (int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
  for (const auto& [key, value] : changes) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(value)) {
      sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
      sqlite3_bind_int64(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(value)) {
      sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
      // SQLite stores a NaN as NULL; decode turns that back into a NaN on load.
      sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
      const std::string& s = std::get<std::string>(*value);
      sqlite3_bind_text(upsert_, 2, "string", 6, SQLITE_STATIC);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) return fail(rc);
  }
  sqlite3_clear_bindings(upsert_);
  if (int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
  return true;
}

std::string PrefsDatabase::integrityReport() const {
  std::vector<std::string> report;
  if (int rc = collect(db_, "PRAGMA integrity_check", report); rc != SQLITE_OK) return sqlite3_errstr(rc);
  std::string out;
  for (const std::string& line : report) out += (out.empty() ? "" : "\n") + line;
  return out;
}

}  // namespace engine
