// Opening the settings file. The file is only ever changed once it is known to be ours and
// sound: a look through a read-only connection first (identity, integrity, rows), and only
// then a connection that may write. Only SQLite's verdict on the bytes, or a file that is
// plainly not ours, gets a file kept aside; any trouble with the device, the permissions or
// another program leaves the file exactly as it is.
#include <climits>
#include <cstdio>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/prefs_database.h"
#include "engine/prefs/prefs_sqlite.h"

namespace engine {
namespace fs = std::filesystem;
using prefs_sqlite::collect;
using prefs_sqlite::columnText;
using prefs_sqlite::failure;
using prefs_sqlite::kBusyTimeoutMs;
using prefs_sqlite::Outcome;
using prefs_sqlite::Statement;
using prefs_sqlite::Trouble;

namespace {

// Marks the file as ours, so a stranger's database with a table of the same name is refused.
constexpr int kApplicationId = 0x52447031;

constexpr const char* kCreate =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value);"
    "PRAGMA application_id = 1380216881;"
    "COMMIT;";
static_assert(kApplicationId == 1380216881);

// Side files SQLite keeps next to the database; they travel with it when it is kept aside.
constexpr const char* kSideSuffixes[] = {"-wal", "-journal", "-shm"};

// How the log lines that say saving is not possible end: nothing is given up for good.
constexpr const char* kKeptInMemory = "; settings are kept in memory and saving is tried again at each flush";

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}

bool taken(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

enum class Presence { Absent, File, NotAFile, Unknown };

// What is at `p`; `why` says what stopped the look when it is Unknown.
Presence presence(const fs::path& p, std::string& why) {
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  if (st.type() == fs::file_type::not_found) return Presence::Absent;
  if (ec) {
    why = ec.message();
    return Presence::Unknown;
  }
  return st.type() == fs::file_type::regular ? Presence::File : Presence::NotAFile;
}

// `file` as an SQLite URI that opens it read-only and without locks or side files.
std::string immutableUri(const fs::path& file) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?immutable=1";
}

void closeQuietly(sqlite3* db) {
  if (!db) return;
  // Leaves the file's log exactly as found: a file that failed is not ours to checkpoint.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db);
}

// A connection that closes itself unless released.
class Connection {
 public:
  ~Connection() { closeQuietly(db_); }
  int open(const std::string& name, int flags) {
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (db_) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    }
    return rc;
  }
  sqlite3* get() const { return db_; }
  sqlite3* release() {
    sqlite3* db = db_;
    db_ = nullptr;
    return db;
  }

 private:
  sqlite3* db_ = nullptr;
};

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

// Ours means our application id and our one table; an empty database counts as ours only
// while nobody has claimed it with an application id of their own.
Outcome checkIdentity(sqlite3* db, bool& empty) {
  std::vector<std::string> appId, tables, columns;
  if (int rc = collect(db, "PRAGMA application_id", appId); rc != SQLITE_OK) return failure(db, rc);
  if (int rc = collect(db, "SELECT name FROM sqlite_master", tables); rc != SQLITE_OK) return failure(db, rc);
  const std::string id = appId.size() == 1 ? appId[0] : "";
  empty = tables.empty();
  const bool ours = id == std::to_string(kApplicationId);
  if (empty) return id == "0" || ours ? Outcome{} : Outcome{Trouble::Damaged, "not a settings database"};
  if (int rc = collect(db, "SELECT name FROM pragma_table_info('prefs')", columns); rc != SQLITE_OK)
    return failure(db, rc);
  const std::vector<std::string> expected{"key", "kind", "value"};
  if (columns != expected || !ours) return {Trouble::Damaged, "not a settings database"};
  return {};
}

// The rows our writers made go to `rows`; the keys of any others to `unreadable`.
Outcome load(sqlite3* db, std::vector<PrefsDatabase::Row>& rows, std::vector<std::string>& unreadable) {
  Statement st(db, "SELECT key, kind, value FROM prefs");
  if (st.prepared() != SQLITE_OK) return failure(db, st.prepared());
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
  if (rc != SQLITE_DONE) return failure(db, rc);
  for (auto& r : read) rows.push_back(std::move(r));
  for (auto& k : skipped) unreadable.push_back(std::move(k));
  return {};
}

// What reading an existing file found.
struct Found {
  // The file holds no table yet.
  bool empty = false;
  // The rows are all the file holds (false when only the main file could be read past a
  // write-ahead log).
  bool complete = false;
  std::vector<PrefsDatabase::Row> rows;
  std::vector<std::string> unreadable;
};

// Identity, integrity and rows through `db`, which may only read.
Outcome examine(sqlite3* db, Found& found) {
  if (Outcome o = checkIdentity(db, found.empty); o.trouble != Trouble::None) return o;
  std::vector<std::string> report;
  if (int rc = collect(db, "PRAGMA integrity_check", report); rc != SQLITE_OK) return failure(db, rc);
  if (report != std::vector<std::string>{"ok"}) return {Trouble::Damaged, "damaged contents"};
  return found.empty ? Outcome{} : load(db, found.rows, found.unreadable);
}

// Reads an existing file without changing it.
Outcome inspect(const fs::path& file, Found& found) {
  Outcome first;
  {
    Connection c;
    const int rc = c.open(file.string(), SQLITE_OPEN_READONLY);
    first = rc != SQLITE_OK ? failure(c.get(), rc) : examine(c.get(), found);
    if (first.trouble != Trouble::Unavailable) {
      found.complete = true;
      return first;
    }
  }
  found = Found{};
  // A lock means someone is writing now: a read past it could see half a write.
  if (first.locked) return first;
  // A full disk or a read-only folder can stop SQLite making its shared-memory file; the
  // main file can still be read as it stands. What that read finds is never called damage:
  // without locks it cannot tell damage from a write in progress.
  Connection c;
  Outcome snapshot;
  if (int rc = c.open(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI); rc != SQLITE_OK)
    snapshot = failure(c.get(), rc);
  else
    snapshot = examine(c.get(), found);
  if (snapshot.trouble != Trouble::None) {
    found = Found{};
    return first;
  }
  std::error_code ec;
  const fs::path wal = withSuffix(file, "-wal");
  found.complete = !taken(wal) || fs::file_size(wal, ec) == 0;
  return {};
}

// A connection that can save to `file` (creating it when `create`), in WAL mode with full
// syncs, with our table in place. Only called on a file that is absent or ours and sound.
Outcome openForWriting(const fs::path& file, bool create, bool empty, sqlite3*& out) {
  Connection c;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  if (int rc = c.open(file.string(), flags); rc != SQLITE_OK) return failure(c.get(), rc);
  sqlite3* db = c.get();
  if (sqlite3_db_readonly(db, "main") == 1) return {Trouble::Unavailable, "read-only"};
  // WAL with synchronous=FULL: one sync of the log per commit, and a commit that returned
  // survives both a killed process and a power cut.
  std::vector<std::string> mode;
  if (int rc = collect(db, "PRAGMA journal_mode = WAL", mode); rc != SQLITE_OK) return failure(db, rc);
  if (mode != std::vector<std::string>{"wal"}) return {Trouble::Unavailable, "no write-ahead log possible"};
  if (int rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return failure(db, rc);
  if (create || empty) {
    // An empty file is what a run killed before its first write leaves behind.
    if (int rc = sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      Outcome o = failure(db, rc);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return o;
    }
  }
  out = c.release();
  return {};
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

PrefsDatabase::Opened PrefsDatabase::open(const fs::path& file, std::vector<Row>& rows) {
  const std::string name = file.string();
  Opened out;
  std::error_code folderError;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), folderError);
  std::string why;
  const Presence there = presence(file, why);
  if (folderError && there != Presence::File) {
    out.read = there == Presence::Absent;
    out.problem = "Saved settings folder " + file.parent_path().string() + " could not be created (" +
                  folderError.message() + ")" + kKeptInMemory;
    return out;
  }
  if (there == Presence::Unknown) {
    out.problem = "Saved settings file " + name + " could not be opened (" + why +
                  "); it is left as it is, the game runs on the fallbacks and saving is tried again at each flush";
    return out;
  }

  sqlite3* db = nullptr;
  if (there == Presence::Absent) {
    out.read = true;
    if (Outcome o = openForWriting(file, true, true, db); o.trouble != Trouble::None)
      out.problem = "Saved settings file " + name + " could not be created (" + o.reason + ")" + kKeptInMemory;
    else
      out.database.reset(new PrefsDatabase(db));
    return out;
  }

  Found found;
  const Outcome verdict = there == Presence::NotAFile ? Outcome{Trouble::Damaged, "unreadable"} : inspect(file, found);
  if (verdict.trouble == Trouble::Unavailable) {
    out.problem = "Saved settings file " + name + " could not be opened (" + verdict.reason +
                  "); it is left as it is, the game runs on the fallbacks and saving is tried again at each flush";
    return out;
  }
  if (verdict.trouble == Trouble::None) {
    rows = std::move(found.rows);
    out.unreadable = std::move(found.unreadable);
    out.read = found.complete;
    if (Outcome o = openForWriting(file, false, found.empty, db); o.trouble != Trouble::None)
      out.problem = "Saved settings file " + name + " can be read but not saved to (" + o.reason +
                    "); the game runs on what it read and saving is tried again at each flush";
    else
      out.database.reset(new PrefsDatabase(db));
    return out;
  }

  // Damaged: nothing in it can be used, so nothing is lost by starting afresh.
  out.read = true;
  const fs::path kept = damagedName(file);
  std::string error;
  if (!keepAside(file, kept, error)) {
    out.problem = "Saved settings file " + name + " could not be read (" + verdict.reason + ") nor kept aside as " +
                  kept.string() + " (" + error + "); it is left as it is and saving is tried again at each flush";
    return out;
  }
  out.fresh = true;
  if (Outcome o = openForWriting(file, true, true, db); o.trouble != Trouble::None) {
    out.problem = "Saved settings file " + name + " could not be read (" + verdict.reason + "); kept it as " +
                  kept.string() + ", and a new file could not be created (" + o.reason + ")" + kKeptInMemory;
    return out;
  }
  log::error("Saved settings file " + name + " could not be read (" + verdict.reason + "); kept it as " +
             kept.string() + " and started with empty settings");
  out.database.reset(new PrefsDatabase(db));
  return out;
}

}  // namespace engine
