// Local date-and-time text in the device's culture, read back with the same culture.
#include "engine/services/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// 2026-12-24 07:53:49 UTC.
constexpr double kMoment = 1798098829000.0;

// The cultures differ in date order and separators. Formatting and parsing happen under the same
// ScopedCulture, as the text names neither its culture nor its zone.
TEST(LocalTime, TextReadsBackInEveryCulture) {
  for (const char* culture : {"id_ID", "en_US", "de_DE", "ja_JP", "ar_EG", "th_TH", "en_US_POSIX"}) {
    engine::ScopedCulture c(culture, "Asia/Jakarta");
    const std::string text = engine::LocalTime::format(kMoment);
    ASSERT_FALSE(text.empty()) << culture;
    std::optional<double> back = engine::LocalTime::parse(text);
    ASSERT_TRUE(back.has_value()) << culture << ": " << text;
    // Exact equality holds because kMoment falls on a whole second; the text has no fraction to
    // restore one from.
    EXPECT_EQ(*back, kMoment) << culture << ": " << text;
  }
}

TEST(LocalTime, IndonesianShortDateWithLongTimeInLocalTime) {
  engine::ScopedCulture jakarta("id_ID", "Asia/Jakarta");
  // Jakarta is seven hours ahead of UTC; the year is written out in full.
  EXPECT_EQ(engine::LocalTime::format(kMoment), "24/12/2026, 14.53.49");
  // Takes over while the Jakarta one is still in scope, so the same moment reads 07 instead of 14.
  engine::ScopedCulture utc("id_ID", "UTC");
  EXPECT_EQ(engine::LocalTime::format(kMoment), "24/12/2026, 07.53.49");
}

TEST(LocalTime, AnotherCulturesTextOrGarbageDoesNotParse) {
  std::string english;
  {
    // The inner block ends the English culture before the Indonesian one begins.
    engine::ScopedCulture c("en_US", "UTC");
    english = engine::LocalTime::format(kMoment);
  }
  engine::ScopedCulture c("id_ID", "UTC");
  // Beside the English text, these cover a date without its time and a valid text with a word
  // after it: the whole text has to match, not just its start.
  for (const std::string& text : {english, std::string("kemarin"), std::string("24/12/2026"),
                                   std::string("24/12/2026, 07.53.49 lagi"), std::string(""),
                                   std::string("\xff\xfe")})
    EXPECT_FALSE(engine::LocalTime::parse(text).has_value()) << text;
}

TEST(LocalTime, TheTestClockStandsInForTheDeviceClock) {
  {
    engine::ScopedClock clock(kMoment);
    EXPECT_EQ(engine::LocalTime::nowMillis(), kMoment);
    // advance() takes seconds while the clock reads milliseconds, so 601 adds 601000. A negative
    // value moves it back.
    clock.advance(601);
    EXPECT_EQ(engine::LocalTime::nowMillis(), kMoment + 601000);
    clock.advance(-3600);
    EXPECT_EQ(engine::LocalTime::nowMillis(), kMoment + 601000 - 3600000);
  }
  // The device clock again: some time after this test was written.
  EXPECT_GT(engine::LocalTime::nowMillis(), 1.7e12);
}

TEST(LocalTime, TheCultureComesFromTheEnvironment) {
  // Keeps a copy of the variable, since getenv's pointer may not survive setenv, and puts it back
  // on leaving the test. had separates an unset variable from one set to empty text.
  struct Env {
    const char* name;
    std::string old;
    bool had;
    explicit Env(const char* n) : name(n), had(std::getenv(n) != nullptr) {
      if (had) old = std::getenv(n);
    }
    ~Env() {
      if (had) setenv(name, old.c_str(), 1);
      else unsetenv(name);
    }
  } all("LC_ALL"), time("LC_TIME"), lang("LANG");
  // Both are cleared so that LANG can be seen. Each later step sets a variable that outranks the
  // ones already set: LC_TIME over LANG, then LC_ALL over both.
  unsetenv("LC_ALL");
  unsetenv("LC_TIME");
  setenv("LANG", "id_ID.UTF-8", 1);
  EXPECT_EQ(engine::LocalTime::cultureName(), "id_ID");
  setenv("LC_TIME", "de_DE@euro", 1);
  // The part after "@" is dropped, as ".UTF-8" was above.
  EXPECT_EQ(engine::LocalTime::cultureName(), "de_DE");
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(engine::LocalTime::cultureName(), "en_US_POSIX");
}

}  // namespace
