// A saved value of another kind than the reader asks for gives the reader's fallback with
// one warning naming the key, and stays in the file until the game writes that key.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "faulty_disk.h"
#include "temp_folder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;
using engine::PrefsValue;
using prefs_test::TempFolder;

namespace {

struct WrongKind {
  const char* name;
  PrefsValue stored;
  const char* holds;
};

const WrongKind kKinds[] = {
    {"a string of digits", PrefsValue(std::string("1234")), "a string"},
    {"a float", PrefsValue(1234.0f), "a float"},
};

void PrintTo(const WrongKind& c, std::ostream* os) { *os << c.name; }

class WrongKindOfMoney : public ::testing::TestWithParam<WrongKind> {
 protected:
  std::filesystem::path file() const { return folder / "prefs.sqlite"; }
  void SetUp() override {
    PrefsStore s;
    ASSERT_TRUE(s.open(file()));
    std::visit([&](const auto& v) { put(s, v); }, GetParam().stored);
    ASSERT_TRUE(s.flush());
  }
  static void put(PrefsStore& s, int v) { s.setInt("PlayerMoney", v); }
  static void put(PrefsStore& s, float v) { s.setFloat("PlayerMoney", v); }
  static void put(PrefsStore& s, const std::string& v) { s.setString("PlayerMoney", v); }
  // What the file holds under "PlayerMoney" now.
  std::optional<PrefsValue> onDisk() const {
    PrefsStore reader;
    EXPECT_TRUE(reader.open(file()));
    return reader.value("PlayerMoney");
  }
  TempFolder folder;
};

// Mended: such a value read as the fallback without a word.
TEST_P(WrongKindOfMoney, WarnsOnceNamingTheKeyAndKeepsTheValueUntilTheGameWritesIt) {
  PrefsStore s;
  ASSERT_TRUE(s.open(file()));
  LogCapture log;
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(s.getInt("PlayerMoney"), 0);
  EXPECT_EQ(log.texts(LogLevel::Warning),
            std::vector<std::string>{std::string("Saved setting \"PlayerMoney\" holds ") + GetParam().holds +
                                     ", not an int; read as 0, and the stored value is kept until the key is written"});
  EXPECT_EQ(log.lines().size(), 1u);

  // Other keys are saved; the odd value is not touched by that.
  s.setInt("BannerBought", 1);
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(onDisk(), GetParam().stored);

  // Once the game writes the key, it holds the game's value, quietly.
  log.clear();
  s.setInt("PlayerMoney", 50);
  EXPECT_EQ(s.getInt("PlayerMoney"), 50);
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(onDisk(), PrefsValue(50));
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, WrongKindOfMoney, ::testing::ValuesIn(kKinds), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

// A row no writer of ours made (a kind that does not match its value) is a value of the wrong
// kind in the file itself: reported once, even while the store reopens the file at every
// flush, and left in the file until the key is written.
TEST(WrongKindRows, ARowOfTheWrongKindIsReportedOnceAndLeftInTheFile) {
  TempFolder folder;
  const std::filesystem::path file = folder / "prefs.sqlite";
  {
    PrefsStore s;
    ASSERT_TRUE(s.open(file));
    s.setInt("BannerBought", 1);
    ASSERT_TRUE(s.flush());
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES('PlayerMoney', 'int', '1234')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  LogCapture log;
  prefs_test::FaultyDisk disk;
  disk.set(prefs_test::Fault::ShmCannotGrow);
  PrefsStore s;
  EXPECT_FALSE(s.open(file));
  s.setInt("BannerBought", 2);
  EXPECT_FALSE(s.flush());
  EXPECT_FALSE(s.flush());
  disk.set(prefs_test::Fault::None);
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(log.count("Saved setting \"PlayerMoney\" in " + file.string() + " has an unreadable value; ignored"), 1u);
  EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
  EXPECT_FALSE(s.hasKey("PlayerMoney"));
  s.close();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  std::string kept;
  sqlite3_exec(
      db, "SELECT kind || ':' || typeof(value) || ':' || value FROM prefs WHERE key = 'PlayerMoney'",
      [](void* out, int, char** cols, char**) {
        *static_cast<std::string*>(out) = cols[0];
        return 0;
      },
      &kept, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(kept, "int:text:1234");
}

TEST(WrongKindReads, EveryReaderWarnsOncePerKeyUntilItIsWrittenAndAnIntReadsAsAFloat) {
  PrefsStore s;
  s.setInt("angka", 2);
  s.setString("teks", "dua");
  s.setFloat("pecahan", 1.5f);
  LogCapture log;
  EXPECT_EQ(s.getFloat("angka", 4.0f), 2.0f) << "an int is the same number as a float";
  EXPECT_EQ(s.getString("angka", "x"), "x");
  EXPECT_EQ(s.getString("angka", "x"), "x");
  EXPECT_EQ(s.getFloat("teks", 4.0f), 4.0f);
  EXPECT_EQ(s.getInt("pecahan", 7), 7);
  EXPECT_EQ(s.getIntAtLeast("teks", 0, 3), 3);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "Saved setting \"angka\" holds an int, not a string; read as \"x\", and the stored value "
                             "is kept until the key is written",
                             "Saved setting \"teks\" holds a string, not a float; read as 4, and the stored value is "
                             "kept until the key is written",
                             "Saved setting \"pecahan\" holds a float, not an int; read as 7, and the stored value is "
                             "kept until the key is written",
                         }));
  // A write clears the memory of the warning: a later odd value is reported again.
  log.clear();
  s.setString("pecahan", "lagi");
  EXPECT_EQ(s.getInt("pecahan", 7), 7);
  EXPECT_EQ(log.lines().size(), 1u);
  // The quiet look at a value, for tools that ask which kind a key holds.
  EXPECT_EQ(s.value("teks"), PrefsValue(std::string("dua")));
  EXPECT_EQ(s.value("tidak ada"), std::nullopt);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(WrongKindReads, AValueBelowItsLeastReadsAsTheLeastWithOneWarning) {
  PrefsStore s;
  s.setInt("PlayerMoney", -500);
  LogCapture log;
  EXPECT_EQ(s.getIntAtLeast("PlayerMoney", 0, 0), 0);
  EXPECT_EQ(s.getIntAtLeast("PlayerMoney", 0, 0), 0);
  EXPECT_EQ(s.getInt("PlayerMoney"), -500) << "the stored value stays as it is";
  EXPECT_EQ(log.texts(), std::vector<std::string>{"Saved setting \"PlayerMoney\" holds -500, less than its least value "
                                                  "0; read as 0, and the stored value is kept until the key is written"});
  EXPECT_EQ(s.getIntAtLeast("absent", 0, -3), 0) << "a fallback below the least is held too";
  EXPECT_EQ(s.getIntAtLeast("absent", 0, 75), 75);
  s.setInt("PlayerMoney", 20);
  EXPECT_EQ(s.getIntAtLeast("PlayerMoney", 0, 0), 20);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
