/*
 * Hands PrefsStore files it can't accept and checks that each is moved aside unchanged, reported
 * in one error line and replaced by an empty store. A table pairs a way of spoiling a file with
 * the reason the log must give, and the parameterized tests run every row of it in a fresh
 * temporary folder. The sound bytes come from a file the store wrote itself, and a separate test
 * proves that those bytes open quietly. The last test covers a folder that can't be made: values
 * stay pending until a later flush can save them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "temp_folder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;
using prefs_test::readBytes;
using prefs_test::TempFolder;
using prefs_test::writeBytes;

namespace {

// A sound settings file with enough rows to span several pages, closed (so checkpointed).
std::string soundFileBytes(const std::filesystem::path& file) {
  {
    PrefsStore s;
    EXPECT_TRUE(s.open(file));
    // The values alone take 400 * 40 = 16,000 bytes, so the case that overwrites bytes 4104 to
    // 8190 lands well inside the file.
    for (int i = 0; i < 400; ++i) s.setString("kunci" + std::to_string(i), std::string(40, 'a' + i % 26));
    s.setInt("PlayerMoney", 1500);
    EXPECT_TRUE(s.flush());
  }
  // Read only after the scope above has closed the store, since rows still in a write-ahead log
  // would be missing from the copy. Removing the file frees the path for whatever the case puts
  // there, even a folder.
  std::string bytes = readBytes(file);
  std::filesystem::remove(file);
  return bytes;
}

void replaceAll(std::string& bytes, const std::string& from, const std::string& to) {
  // Goes on after the inserted text, so a replacement that contains the searched word can't loop
  // forever.
  for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
    bytes.replace(at, from.size(), to);
}

struct DamageCase {
  const char* name;
  const char* reason;
  // Puts the damaged file in place, given the bytes of a sound one.
  std::function<void(const std::filesystem::path& file, std::string sound)> make;
};

const DamageCase kCases[] = {
    {"plain text", "not a settings database",
     [](auto& f, std::string) { writeBytes(f, "PlayerMoney=99999\nBannerText=Bengkel\n"); }},
    {"random bytes", "not a settings database",
     [](auto& f, std::string) {
       // A fixed seed gives the same bytes on every run.
       std::mt19937 rng(7);
       std::string b(8192, '\0');
       for (char& c : b) c = static_cast<char>(rng());
       writeBytes(f, b);
     }},
    {"header and nothing else", "damaged contents",
     [](auto& f, std::string s) { writeBytes(f, s.substr(0, 100)); }},
    {"cut in half", "damaged contents", [](auto& f, std::string s) { writeBytes(f, s.substr(0, s.size() / 2)); }},
    {"a page overwritten", "damaged contents",
     [](auto& f, std::string s) {
       // Leaves the first 4096 bytes whole, so the file still passes as a settings database and
       // fails for its contents instead.
       for (size_t i = 4096 + 8; i < 2 * 4096; i += 3) s[i] = static_cast<char>(0xA5);
       writeBytes(f, s);
     }},
    {"another program's table", "not a settings database",
     [](auto& f, std::string s) {
       // Both words have five letters, so nothing in the file shifts and only the name differs.
       replaceAll(s, "prefs", "lain_");
       writeBytes(f, s);
     }},
    {"another column layout", "not a settings database",
     [](auto& f, std::string s) {
       replaceAll(s, "kind TEXT", "sort TEXT");
       writeBytes(f, s);
     }},
    {"another program's database", "not a settings database",
     [](auto& f, std::string s) {
       // The SQLite header keeps this id in four bytes from offset 68. Tables and rows stay
       // intact, so the id alone must get the file refused.
       s[68] = 0x12;  // application_id
       writeBytes(f, s);
     }},
    {"a folder in its place", "unreadable",
     [](auto& f, std::string) {
       std::filesystem::create_directory(f);
       writeBytes(f / "inside.txt", "isi");
     }},
};

// GoogleTest finds this by argument type and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedPrefsFile : public ::testing::TestWithParam<DamageCase> {
 protected:
  std::filesystem::path file() const { return folder / "prefs.sqlite"; }
  std::string expectedLine(const std::filesystem::path& kept) const {
    return "Saved settings file " + file().string() + " could not be read (" + GetParam().reason + "); kept it as " +
           kept.string() + " and started with empty settings";
  }
  TempFolder folder;
};

// A snapshot of what was put in place, to prove the kept copy is untouched.
std::string snapshot(const std::filesystem::path& p) {
  // The prefix keeps a folder from comparing equal to a plain file with the same text.
  return std::filesystem::is_directory(p) ? "folder:" + readBytes(p / "inside.txt") : readBytes(p);
}

TEST_P(DamagedPrefsFile, IsKeptAsideReportedOnceAndReplacedByAnEmptyStore) {
  GetParam().make(file(), soundFileBytes(file()));
  const std::string original = snapshot(file());
  const std::filesystem::path kept = folder / "prefs.sqlite.damaged-1";

  // Capturing starts after the sound file was built, so the single line expected below can only
  // come from this open.
  LogCapture log;
  PrefsStore s;
  ASSERT_TRUE(s.open(file()));
  EXPECT_EQ(log.texts(), std::vector<std::string>{expectedLine(kept)});
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
  EXPECT_FALSE(s.hasKey("PlayerMoney"));
  EXPECT_EQ(snapshot(kept), original);

  // The new file works like a first start.
  s.setInt("PlayerMoney", 50);
  ASSERT_TRUE(s.flush());
  log.clear();
  // The first store is still open, so the 50 read here must have been written by flush, not by
  // closing.
  PrefsStore again;
  ASSERT_TRUE(again.open(file()));
  EXPECT_EQ(again.getInt("PlayerMoney"), 50);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(snapshot(kept), original);
}

TEST_P(DamagedPrefsFile, NeverOverwritesAFileKeptEarlier) {
  const std::string sound = soundFileBytes(file());
  writeBytes(folder / "prefs.sqlite.damaged-1", "kept the first time");
  // Number 2 is taken by a log alone, with no database beside it. The store must still pass over
  // it, or the newly kept file would be paired with a foreign log: 1 and 2 are taken, so 3 is
  // expected.
  writeBytes(folder / "prefs.sqlite.damaged-2-wal", "a log kept with the second");
  GetParam().make(file(), sound);
  const std::string original = snapshot(file());

  LogCapture log;
  PrefsStore s;
  ASSERT_TRUE(s.open(file()));
  const std::filesystem::path kept = folder / "prefs.sqlite.damaged-3";
  EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{expectedLine(kept)});
  EXPECT_EQ(snapshot(kept), original);
  EXPECT_EQ(readBytes(folder / "prefs.sqlite.damaged-1"), "kept the first time");
  EXPECT_EQ(readBytes(folder / "prefs.sqlite.damaged-2-wal"), "a log kept with the second");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPrefsFile, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.name;
  // GoogleTest accepts only letters, digits and underscores in these names: "cut in half" becomes
  // "cut_in_half". Case names must still differ after this.
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

TEST(DamagedPrefsLog, TheSoundFileBuiltByTheFixtureIsQuiet) {
  // Guards the table: its damage must be what makes a file fail, not the fixture itself.
  TempFolder folder;
  writeBytes(folder / "prefs.sqlite", soundFileBytes(folder / "prefs.sqlite"));
  LogCapture log;
  PrefsStore s;
  ASSERT_TRUE(s.open(folder / "prefs.sqlite"));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(s.getInt("PlayerMoney"), 1500);
  // The last row of the loop: 399 % 26 is 9, so forty times 'j'.
  EXPECT_EQ(s.getString("kunci399"), std::string(40, 'a' + 399 % 26));
}

// Mended: the flush used to report success although nothing could be saved.
TEST(DamagedPrefsLog, AFolderThatCannotBeMadeKeepsTheValuesInMemoryAndSaysOnce) {
  TempFolder folder;
  // A plain file as the parent makes creating the folder fail whatever rights the user running the
  // test has.
  writeBytes(folder / "blocker", "a file where a folder should be");
  LogCapture log;
  PrefsStore s;
  EXPECT_FALSE(s.openFolder(folder / "blocker" / "data"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.lines()[0].text.starts_with("Saved settings folder " + (folder / "blocker" / "data").string() +
                                              " could not be created ("));
  EXPECT_FALSE(s.hasFile());
  s.setInt("a", 1);
  EXPECT_FALSE(s.flush()) << "nothing was saved";
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(s.getInt("a"), 1);
  // Two failed flushes have neither dropped the value nor counted it twice.
  EXPECT_EQ(s.pendingCount(), 1u);
  EXPECT_EQ(log.lines().size(), 1u) << "said once, not at every flush";
  EXPECT_EQ(readBytes(folder / "blocker"), "a file where a folder should be");

  // Once the folder can be made, the next flush saves what was kept.
  std::filesystem::remove(folder / "blocker");
  log.clear();
  // No second openFolder is needed: flush itself tries the folder again.
  EXPECT_TRUE(s.flush());
  EXPECT_TRUE(s.hasFile());
  EXPECT_EQ(log.texts(), std::vector<std::string>{"Saved settings are saved to " + s.file().string() + " again"});
  PrefsStore again;
  ASSERT_TRUE(again.openFolder(folder / "blocker" / "data"));
  EXPECT_EQ(again.getInt("a"), 1);
}

}  // namespace
