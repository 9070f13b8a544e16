// A database that is not ours is refused before anything in it is changed: no switch to a
// write-ahead log, no header bump, no table added. It is kept aside byte for byte.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "temp_folder.h"

using engine::LogCapture;
using engine::PrefsStore;
using prefs_test::readBytes;
using prefs_test::TempFolder;

namespace {

struct Stranger {
  const char* name;
  // What another program wrote, in SQLite's default rollback-journal mode.
  const char* sql;
};

const Stranger kStrangers[] = {
    {"our table under another application id",
     "PRAGMA application_id = 7;"
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value);"
     "INSERT INTO prefs VALUES('PlayerMoney', 'int', 99999);"},
    {"another schema and no application id",
     "CREATE TABLE skor(nama TEXT, poin INTEGER); INSERT INTO skor VALUES('Budi', 12);"},
    {"an empty database with another application id", "PRAGMA application_id = 7;"},
};

void PrintTo(const Stranger& c, std::ostream* os) { *os << c.name; }

class StrangerDatabase : public ::testing::TestWithParam<Stranger> {
 protected:
  std::filesystem::path file() const { return folder / "prefs.sqlite"; }
  TempFolder folder;
};

// Mended: a stranger's file was switched to WAL mode and its header bumped before it was
// refused, and an empty one with another application id was taken over silently.
TEST_P(StrangerDatabase, IsKeptAsideUnchangedAndAFreshFileStarted) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  const std::string original = readBytes(file());
  ASSERT_FALSE(original.empty());
  const std::filesystem::path kept = folder / "prefs.sqlite.damaged-1";

  LogCapture log;
  PrefsStore s;
  ASSERT_TRUE(s.open(file()));
  EXPECT_EQ(log.texts(), std::vector<std::string>{"Saved settings file " + file().string() +
                                                  " could not be read (not a settings database); kept it as " +
                                                  kept.string() + " and started with empty settings"});
  EXPECT_EQ(readBytes(kept), original) << "not one byte of a stranger's file is changed";
  EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite.damaged-1-wal"));
  EXPECT_FALSE(s.hasKey("PlayerMoney"));

  s.setInt("PlayerMoney", 50);
  ASSERT_TRUE(s.flush());
  s.close();
  log.clear();
  PrefsStore again;
  ASSERT_TRUE(again.open(file()));
  EXPECT_EQ(again.getInt("PlayerMoney"), 50);
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, StrangerDatabase, ::testing::ValuesIn(kStrangers), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

TEST(StrangerDatabaseOurs, AnEmptyDatabaseWithoutAnApplicationIdIsAFreshStart) {
  // What a run killed between creating the file and its first write can leave.
  TempFolder folder;
  const std::filesystem::path file = folder / "prefs.sqlite";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 0; VACUUM;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  LogCapture log;
  PrefsStore s;
  ASSERT_TRUE(s.open(file));
  EXPECT_TRUE(log.lines().empty());
  s.setInt("a", 1);
  ASSERT_TRUE(s.flush());
  PrefsStore again;
  ASSERT_TRUE(again.open(file));
  EXPECT_EQ(again.getInt("a"), 1);
}

}  // namespace
