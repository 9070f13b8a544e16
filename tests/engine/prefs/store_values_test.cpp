/*
 * Checks what PrefsStore gives back for typed keys, first in memory and then through the SQLite
 * file. A set call changes memory and marks the key as pending, flush writes the pending keys, and
 * open replaces what memory holds with what the file holds. Most file tests therefore write in an
 * inner block, whose end destroys the first store, and read through a new store that can know
 * nothing but what reached the file. Where a LogCapture is used, it is made before the open it
 * watches.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "temp_folder.h"

using engine::LogCapture;
using engine::PrefsStore;
using prefs_test::TempFolder;

namespace {

// --- reading and writing in memory ---

TEST(PrefsValues, AbsentKeysGiveTheFallbacks) {
  PrefsStore s;
  EXPECT_FALSE(s.hasKey("PlayerMoney"));
  EXPECT_EQ(s.getInt("PlayerMoney"), 0);
  EXPECT_EQ(s.getInt("PlayerMoney", 7), 7);
  EXPECT_EQ(s.getFloat("LariSkill", 4.0f), 4.0f);
  EXPECT_EQ(s.getString("BannerText"), "");
  EXPECT_EQ(s.getString("BannerText", "Bengkel"), "Bengkel");
  EXPECT_EQ(s.getString("LastExitTime", nullptr), "");
  EXPECT_FALSE(s.hasKey("PlayerMoney")) << "reading must not create the key";
}

TEST(PrefsValues, EachKeyHoldsOneTypeAndAWriteOfAnotherReplacesIt) {
  PrefsStore s;
  s.setInt("k", 5);
  EXPECT_EQ(s.getInt("k", -1), 5);
  EXPECT_EQ(s.getFloat("k", -1.0f), 5.0f) << "an int read as a float is the same number";
  EXPECT_EQ(s.getString("k", "x"), "x");

  s.setFloat("k", 2.5f);
  EXPECT_EQ(s.getFloat("k", -1.0f), 2.5f);
  // The conversion works one way: an int reads as a float, but a stored 2.5 is not cut to 2 for
  // getInt, which gives the fallback.
  EXPECT_EQ(s.getInt("k", -1), -1);

  s.setString("k", "teks");
  EXPECT_EQ(s.getString("k"), "teks");
  EXPECT_EQ(s.getInt("k"), 0);
  EXPECT_EQ(s.getFloat("k", 9.0f), 9.0f);
  // The key is present although getInt and getFloat just gave their fallbacks, so a fallback does
  // not prove that a key is absent.
  EXPECT_TRUE(s.hasKey("k"));
}

TEST(PrefsValues, AnEmptyStringIsAValueNotAnAbsence) {
  PrefsStore s;
  s.setString("ClaimedCodes", "");
  EXPECT_TRUE(s.hasKey("ClaimedCodes"));
  EXPECT_EQ(s.getString("ClaimedCodes", "fallback"), "");
}

TEST(PrefsValues, PendingChangesCountKeysNotWrites) {
  PrefsStore s;
  s.setInt("a", 1);
  s.setInt("a", 2);
  s.setString("a", "x");
  s.setFloat("b", 1.0f);
  // Four writes, three of them to "a" and one of those with another type, leave two keys pending.
  EXPECT_EQ(s.pendingCount(), 2u);
  EXPECT_TRUE(s.flush()) << "a memory store has nowhere to write and nothing to fail";
  EXPECT_EQ(s.pendingCount(), 0u);
  // A flush clears the pending marks and keeps the values.
  EXPECT_EQ(s.getString("a"), "x");
}

// --- through the file ---

class PrefsFile : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return folder / "prefs.sqlite"; }
  TempFolder folder;
};

TEST_F(PrefsFile, AFreshFolderStartsEmptyAndQuiet) {
  LogCapture log;
  PrefsStore s;
  ASSERT_TRUE(s.openFolder(folder / "nested" / "data"));
  EXPECT_TRUE(s.hasFile());
  EXPECT_EQ(s.file(), folder / "nested" / "data" / "prefs.sqlite");
  // Opening creates the folders and the file itself, before anything is set or flushed.
  EXPECT_TRUE(std::filesystem::exists(s.file()));
  EXPECT_EQ(s.integrityReport(), "ok");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsFile, FlushedValuesComeBackWithTheirTypes) {
  {
    PrefsStore s;
    ASSERT_TRUE(s.open(file()));
    s.setInt("PlayerMoney", 3600);
    s.setFloat("ClaimTimer", 1.5f);
    s.setString("SavedIDTempat", ",2,5");
    // The ends of the int range would show a detour through float: INT_MAX, 2147483647, becomes
    // 2147483648 as a float.
    s.setInt("min", INT_MIN);
    s.setInt("max", INT_MAX);
    ASSERT_TRUE(s.flush());
  }
  LogCapture log;
  PrefsStore s;
  ASSERT_TRUE(s.open(file()));
  EXPECT_EQ(s.getInt("PlayerMoney"), 3600);
  EXPECT_EQ(s.getFloat("ClaimTimer", 0.0f), 1.5f);
  EXPECT_EQ(s.getString("SavedIDTempat"), ",2,5");
  EXPECT_EQ(s.getInt("min"), INT_MIN);
  EXPECT_EQ(s.getInt("max"), INT_MAX);
  EXPECT_EQ(s.value("PlayerMoney"), engine::PrefsValue(3600)) << "the type survives the file";
  EXPECT_EQ(s.value("ClaimTimer"), engine::PrefsValue(1.5f));
  // Loaded values do not count as changes.
  EXPECT_EQ(s.pendingCount(), 0u);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsFile, FloatsComeBackBitForBit) {
  const float cases[] = {0.1f, -0.0f, FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  {
    PrefsStore s;
    ASSERT_TRUE(s.open(file()));
    for (size_t i = 0; i < std::size(cases); ++i) s.setFloat("f" + std::to_string(i), cases[i]);
    // NaN stays out of the table because it need only come back as some NaN, not with the same
    // bits.
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(s.flush());
  }
  PrefsStore s;
  ASSERT_TRUE(s.open(file()));
  // The bits are compared because -0.0f == 0.0f is true, so a lost sign would pass unseen. The
  // fallback 7.0f is not among the cases, so a missing key cannot pass for a stored value.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>(s.getFloat("f" + std::to_string(i), 7.0f)), std::bit_cast<uint32_t>(cases[i]))
        << "case " << i;
  EXPECT_TRUE(std::isnan(s.getFloat("nan", 7.0f)));
}

TEST_F(PrefsFile, KeysAndTextsOfAnyShapeSurvive) {
  using namespace std::string_literals;
  // Each text is used both as a key and inside a value. The s suffix on the text with a NUL keeps
  // its full length; as a plain literal it would end at "nul".
  const std::string texts[] = {
      "",
      "dengan \"kutip\" dan 'petik'",
      "a,b,,c,",
      "baris satu\nbaris dua\r\n\ttab",
      "Rp 1.000 — ñ ü 日本語 🏍️",
      "'); DROP TABLE prefs; --",
      "?1 ?2 :key @v $x %s",
      "nul\0di tengah"s,
      std::string(100000, 'x'),
  };
  {
    PrefsStore s;
    ASSERT_TRUE(s.open(file()));
    // The prefix makes the value differ from its key, so a mix-up of the two would show, and gives
    // the empty key a value that is not empty.
    for (const std::string& t : texts) s.setString(t, "nilai:" + t);
    ASSERT_TRUE(s.flush());
  }
  PrefsStore s;
  ASSERT_TRUE(s.open(file()));
  for (size_t i = 0; i < std::size(texts); ++i) {
    ASSERT_TRUE(s.hasKey(texts[i])) << "case " << i;
    EXPECT_EQ(s.getString(texts[i]), "nilai:" + texts[i]) << "case " << i;
  }
  EXPECT_FALSE(s.hasKey("nul")) << "a key is its whole text, not up to a NUL";
  EXPECT_EQ(s.integrityReport(), "ok");
}

TEST_F(PrefsFile, ATypeChangeIsWrittenToo) {
  {
    PrefsStore s;
    ASSERT_TRUE(s.open(file()));
    s.setInt("k", 1);
    ASSERT_TRUE(s.flush());
    // The first flush has already put "k" in the file as an int, so the second must replace both
    // type and value there. Had the old int survived, the getInt at the end would give 1 and not
    // the fallback -1.
    s.setString("k", "satu");
    ASSERT_TRUE(s.flush());
  }
  PrefsStore s;
  ASSERT_TRUE(s.open(file()));
  EXPECT_EQ(s.getString("k"), "satu");
  EXPECT_EQ(s.getInt("k", -1), -1);
}

TEST_F(PrefsFile, OnlyWhatWasFlushedReachesTheFile) {
  {
    PrefsStore s;
    ASSERT_TRUE(s.open(file()));
    s.setInt("kept", 1);
    ASSERT_TRUE(s.flush());
    // Neither closing nor destroying the store flushes it, so this change is dropped and the file
    // keeps 1.
    s.setInt("kept", 2);
    s.setInt("lost", 3);
  }  // closed without a flush, as a killed run would
  PrefsStore s;
  ASSERT_TRUE(s.open(file()));
  EXPECT_EQ(s.getInt("kept"), 1);
  EXPECT_FALSE(s.hasKey("lost"));
}

TEST_F(PrefsFile, OpeningAgainForgetsTheValuesOfTheLastFile) {
  PrefsStore s;
  // This value is still pending when open is called, and open drops it along with its pending
  // mark; it is not carried into the file.
  s.setInt("memory", 1);
  ASSERT_TRUE(s.open(file()));
  EXPECT_FALSE(s.hasKey("memory"));
  EXPECT_EQ(s.pendingCount(), 0u);
  s.close();
  EXPECT_FALSE(s.hasFile());
  EXPECT_TRUE(s.file().empty());
}

TEST_F(PrefsFile, AnEmptyFileIsAFreshStartNotDamage) {
  // A run killed right after SQLite created the file leaves it empty.
  prefs_test::writeBytes(file(), "");
  LogCapture log;
  PrefsStore s;
  ASSERT_TRUE(s.open(file()));
  EXPECT_TRUE(log.lines().empty());
  // An open that stays quiet is not enough: the flush and the second store show that the file,
  // empty before, now takes and keeps values.
  s.setInt("a", 1);
  ASSERT_TRUE(s.flush());
  PrefsStore again;
  ASSERT_TRUE(again.open(file()));
  EXPECT_EQ(again.getInt("a"), 1);
}

TEST_F(PrefsFile, TwoStoresOnOneFileSeeEachOthersFlushes) {
  PrefsStore writer, reader;
  ASSERT_TRUE(writer.open(file()));
  writer.setInt("a", 1);
  ASSERT_TRUE(writer.flush());
  // The reader opens after the flush, while the writer still has the file open, so an open store
  // does not lock others out. The value arrives with this open; a reader opened earlier is not
  // covered here.
  ASSERT_TRUE(reader.open(file()));
  EXPECT_EQ(reader.getInt("a"), 1);
}

}  // namespace
