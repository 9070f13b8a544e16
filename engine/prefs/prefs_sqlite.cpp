/*
 * Sorts SQLite result codes into damaged or merely unavailable, with a reason in words, and copies
 * text columns into strings. failure leaves the wording of the unavailable cases to describe,
 * while collect steps one Statement to its end.
 */
#include "engine/prefs/prefs_sqlite.h"

#include <cstring>

namespace engine::prefs_sqlite {

namespace {
// The result in words, with the operating system's reason when SQLite kept one.
std::string describe(sqlite3* db, int rc) {
  std::string text;
  // The low byte is the primary code, so extended codes join their family: 517
  // (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "in use by another program";
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_READONLY:
      text = "read-only";
      break;
    default:
      text = sqlite3_errstr(rc);
  }
  const int err = db ? sqlite3_system_errno(db) : 0;
  if (err != 0) text += std::string(": ") + std::strerror(err);
  return text;
}
}  // namespace

Outcome failure(sqlite3* db, int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
      return {Trouble::Damaged, "not a settings database"};
    case SQLITE_CORRUPT:
      return {Trouble::Damaged, "damaged contents"};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {Trouble::Unavailable, describe(db, rc), true};
    default:
      return {Trouble::Unavailable, describe(db, rc)};
  }
}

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
  // Text is fetched before its byte count because fetching may convert the value, which changes
  // the count. A NULL column gives a null pointer and 0 bytes, so an empty string.
  const unsigned char* t = sqlite3_column_text(st, col);
  return std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(st, col)));
}

}  // namespace engine::prefs_sqlite
