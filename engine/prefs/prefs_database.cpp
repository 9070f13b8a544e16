#include "engine/prefs/prefs_database.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Marks the file as ours, so a stranger's database with a table of the same name is refused.
constexpr int kApplicationId = 0x52447031;

constexpr const char* kCreate =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value);"
    "PRAGMA application_id = 1380216881;"
    "COMMIT;";
static_assert(kApplicationId == 1380216881);

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Side files SQLite keeps next to the database; they travel with it when it is kept aside.
constexpr const char* kSideSuffixes[] = {"-wal", "-journal", "-shm"};

enum class Trouble { None, Damaged, InUse, ReadOnly, Other };

struct Outcome {
  Trouble trouble = Trouble::None;
  std::string reason;
};

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}

bool taken(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Busy or locked means another program has the file open: it is not ours to move. Running
// out of memory or disk says nothing about the file either. Everything else means SQLite
// cannot make sense of what is there.
Outcome failure(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {Trouble::InUse, "in use by another program"};
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
      return {Trouble::Other, sqlite3_errstr(rc)};
    case SQLITE_NOTADB:
      return {Trouble::Damaged, "not a settings database"};
    case SQLITE_CORRUPT:
      return {Trouble::Damaged, "damaged contents"};
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
      return {Trouble::Damaged, "unreadable"};
    default:
      return {Trouble::Damaged, sqlite3_errstr(rc)};
  }
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  int prepared() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// Runs a pragma or query and gathers the first column of every row.
int collect(sqlite3* db, const char* sql, std::vector<std::string>& out) {
  Statement st(db, sql);
  if (st.prepared() != SQLITE_OK) return st.prepared();
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st.get(), 0);
    out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* st, int col) {
  const unsigned char* t = sqlite3_column_text(st, col);
  return std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(st, col)));
}

// One row as the store wants it; false for a row no writer of ours could have made.
bool decode(sqlite3_stmt* st, PrefsDatabase::Row& row) {
  row.first = columnText(st, 0);
  const std::string kind = columnText(st, 1);
  const int type = sqlite3_column_type(st, 2);
  if (kind == "int" && type == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(st, 2);
    if (v < INT_MIN || v > INT_MAX) return false;
    row.second = static_cast<int>(v);
    return true;
  }
  if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
    // SQLite keeps a NaN as NULL.
    row.second = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                     : static_cast<float>(sqlite3_column_double(st, 2));
    return true;
  }
  if (kind == "string" && type == SQLITE_TEXT) {
    row.second = columnText(st, 2);
    return true;
  }
  return false;
}

Outcome checkLayout(sqlite3* db) {
  std::vector<std::string> tables;
  if (int rc = collect(db, "SELECT name FROM sqlite_master", tables); rc != SQLITE_OK) return failure(rc);
  if (tables.empty()) {
    // An empty file is what a run killed before its first write leaves behind.
    if (int rc = sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return failure(rc);
    }
    return {};
  }
  std::vector<std::string> columns, appId;
  if (int rc = collect(db, "SELECT name FROM pragma_table_info('prefs')", columns); rc != SQLITE_OK)
    return failure(rc);
  if (int rc = collect(db, "PRAGMA application_id", appId); rc != SQLITE_OK) return failure(rc);
  const std::vector<std::string> expected{"key", "kind", "value"};
  if (columns != expected || appId.size() != 1 || appId[0] != std::to_string(kApplicationId))
    return {Trouble::Damaged, "not a settings database"};
  return {};
}

Outcome load(sqlite3* db, const fs::path& file, std::vector<PrefsDatabase::Row>& rows) {
  Statement st(db, "SELECT key, kind, value FROM prefs");
  if (st.prepared() != SQLITE_OK) return failure(st.prepared());
  std::vector<PrefsDatabase::Row> read;
  std::vector<std::string> skipped;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    PrefsDatabase::Row row;
    if (decode(st.get(), row))
      read.push_back(std::move(row));
    else
      skipped.push_back(row.first);
  }
  if (rc != SQLITE_DONE) return failure(rc);
  // Left in the file untouched: a later write of the key replaces it.
  for (const std::string& key : skipped)
    log::warning("Saved setting \"" + key + "\" in " + file.string() + " has an unreadable value; ignored");
  for (auto& r : read) rows.push_back(std::move(r));
  return {};
}

Outcome tryOpen(const fs::path& file, bool existed, sqlite3*& db, std::vector<PrefsDatabase::Row>& rows) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (existed ? 0 : SQLITE_OPEN_CREATE);
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) return failure(rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 1000);

  std::vector<std::string> report;
  if (rc = collect(db, "PRAGMA integrity_check", report); rc != SQLITE_OK) return failure(rc);
  if (report != std::vector<std::string>{"ok"}) return {Trouble::Damaged, "damaged contents"};
  // WAL with synchronous=FULL: one sync of the log per commit, and a commit that returned
  // survives both a killed process and a power cut.
  std::vector<std::string> ignored;
  if (rc = collect(db, "PRAGMA journal_mode = WAL", ignored); rc != SQLITE_OK) return failure(rc);
  if (rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return failure(rc);
  if (Outcome o = checkLayout(db); o.trouble != Trouble::None) return o;
  if (Outcome o = load(db, file, rows); o.trouble != Trouble::None) return o;
  if (sqlite3_db_readonly(db, "main") == 1) return {Trouble::ReadOnly, "read-only"};
  return {};
}

void closeWithoutCheckpoint(sqlite3* db) {
  if (!db) return;
  // Leaves a damaged file's log exactly as found, to travel with it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db);
}

bool keepAside(const fs::path& file, const fs::path& kept, std::string& error) {
  std::error_code ec;
  fs::rename(file, kept, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* suffix : kSideSuffixes) {
    const fs::path side = withSuffix(file, suffix);
    if (taken(side)) fs::rename(side, withSuffix(kept, suffix), ec);
  }
  return true;
}

}  // namespace

fs::path damagedName(const fs::path& file) {
  for (int n = 1;; ++n) {
    const fs::path candidate = withSuffix(file, ".damaged-" + std::to_string(n));
    bool free = !taken(candidate);
    for (const char* suffix : kSideSuffixes) free = free && !taken(withSuffix(candidate, suffix));
    if (free) return candidate;
  }
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::open(const fs::path& file, std::vector<Row>& rows) {
  const std::string name = file.string();
  const std::string noSave = "; settings will not be saved this session";
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    log::error("Saved settings folder " + file.parent_path().string() + " could not be created (" +
               ec.message() + ")" + noSave);
    return nullptr;
  }

  const bool existed = taken(file);
  sqlite3* db = nullptr;
  std::vector<Row> read;
  Outcome o = tryOpen(file, existed, db, read);
  if (o.trouble == Trouble::None) {
    rows = std::move(read);
    return std::unique_ptr<PrefsDatabase>(new PrefsDatabase(db));
  }
  closeWithoutCheckpoint(db);
  db = nullptr;

  if (o.trouble == Trouble::ReadOnly) {
    rows = std::move(read);
    log::error("Saved settings file " + name + " is read-only" + noSave);
    return nullptr;
  }
  if (o.trouble != Trouble::Damaged || !existed) {
    log::error("Saved settings file " + name + " could not be " + (existed ? "opened" : "created") + " (" +
               o.reason + ")" + noSave);
    return nullptr;
  }

  const fs::path kept = damagedName(file);
  std::string error;
  if (!keepAside(file, kept, error)) {
    log::error("Saved settings file " + name + " could not be read (" + o.reason + ") nor kept aside as " +
               kept.string() + " (" + error + "); it is left as it is" + noSave);
    return nullptr;
  }
  std::vector<Row> none;
  Outcome fresh = tryOpen(file, false, db, none);
  if (fresh.trouble != Trouble::None) {
    closeWithoutCheckpoint(db);
    log::error("Saved settings file " + name + " could not be read (" + o.reason + "); kept it as " +
               kept.string() + ", and a new file could not be created (" + fresh.reason + ")" + noSave);
    return nullptr;
  }
  log::error("Saved settings file " + name + " could not be read (" + o.reason + "); kept it as " +
             kept.string() + " and started with empty settings");
  return std::unique_ptr<PrefsDatabase>(new PrefsDatabase(db));
}

PrefsDatabase::PrefsDatabase(sqlite3* db) : db_(db) {}

PrefsDatabase::~PrefsDatabase() {
  sqlite3_finalize(upsert_);
  sqlite3_close_v2(db_);
}

bool PrefsDatabase::write(const std::vector<Change>& changes, std::string& error) {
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
  if (int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
  for (const auto& [key, value] : changes) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(value)) {
      sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
      sqlite3_bind_int64(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(value)) {
      sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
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
