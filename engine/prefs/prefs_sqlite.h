#pragma once
// SQLite helpers shared by this room's .cpp files (never included from a header outside it):
// statements that finalize themselves, one-column queries, and what a result code says
// about the settings file.
#include <sqlite3.h>

#include <string>
#include <vector>

namespace engine::prefs_sqlite {

// How long a connection waits for another program's lock before giving up. Every call runs
// on the main thread inside a frame, so a held lock must cost a frame a few milliseconds at
// most; the store tries again at its next flush.
inline constexpr int kBusyTimeoutMs = 5;

// What a failed call says about the file.
enum class Trouble {
  None,
  // Really corrupt, or really not our file: it may be kept aside and replaced.
  Damaged,
  // Cannot be used now (I/O, full disk, permissions, locks, read-only...): the file may well
  // be sound, so it is left exactly as it is and used again later.
  Unavailable,
};

// A trouble and its reason in words, for the log.
struct Outcome {
  Trouble trouble = Trouble::None;
  std::string reason;
  // Another program holds a lock on the file.
  bool locked = false;
};

// Only SQLite's own verdicts on the bytes count as damage; every other failure is about the
// device, the permissions or another program, never about the file.
Outcome failure(sqlite3* db, int rc);

// A prepared statement, finalized when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // SQLITE_OK when the statement was prepared.
  int prepared() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// Runs a pragma or query and gathers the first column of every row; SQLITE_OK or the error.
int collect(sqlite3* db, const char* sql, std::vector<std::string>& out);

// Column `col` of the current row as text, NULs included.
std::string columnText(sqlite3_stmt* st, int col);

}  // namespace engine::prefs_sqlite
