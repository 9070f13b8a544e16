/*
 * Turns a time in milliseconds into local text and back, using an ICU format built afresh for each
 * call from the culture in use. Clock and culture each come from a test override when one is set,
 * else from the device and the environment. The Scoped types set these overrides, which are plain
 * globals without a lock, and ScopedCulture also swaps ICU's default time zone for the whole
 * process.
 */
#include "engine/services/local_time.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace engine {

namespace {
std::optional<double> testClock;
std::optional<std::string> testLocale;

// The locale named by the environment, the way the C library picks LC_TIME.
std::string environmentLocale() {
  // The first variable with a non-empty value decides, so LC_ALL wins over LC_TIME and LANG; one
  // set to an empty string counts as unset.
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    std::string s(v);
    // Cuts the encoding and modifier: "id_ID.UTF-8" becomes "id_ID", and "C.UTF-8" becomes "C",
    // which the next test maps to en_US_POSIX.
    if (size_t cut = s.find_first_of(".@"); cut != std::string::npos) s.resize(cut);
    if (s.empty() || s == "C" || s == "POSIX") return "en_US_POSIX";
    return s;
  }
  return "en_US_POSIX";
}

// The culture's short date with medium (seconds, no zone) time, with the year written
// out in full: a two-digit year would read back in the wrong century one day.
std::unique_ptr<icu::SimpleDateFormat> makeFormat() {
  icu::Locale locale(LocalTime::cultureName().c_str());
  std::unique_ptr<icu::DateFormat> base(
      icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kMedium, locale));
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(base.get());
  if (!simple) return nullptr;
  // Ownership moves only after the cast succeeded; on the null return above, base still frees the
  // format.
  base.release();
  std::unique_ptr<icu::SimpleDateFormat> fmt(simple);
  icu::UnicodeString pattern;
  fmt->toPattern(pattern);
  icu::UnicodeString wide;
  // Text between apostrophes is literal in an ICU pattern, so a y in there is copied as it is. A
  // doubled apostrophe flips the flag twice and leaves it unchanged.
  bool quoted = false;
  for (int32_t i = 0; i < pattern.length();) {
    char16_t c = pattern.charAt(i);
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u'y') {
      int32_t run = 0;
      while (i + run < pattern.length() && pattern.charAt(i + run) == u'y') ++run;
      // Only a run of exactly two is changed: "dd/MM/yy" becomes "dd/MM/y", while "yyyy" stays.
      wide.append(run == 2 ? icu::UnicodeString(u"y") : icu::UnicodeString(pattern, i, run));
      i += run;
      continue;
    }
    wide.append(c);
    ++i;
  }
  fmt->applyPattern(wide);
  // Makes parse reject impossible fields such as day 32 instead of rolling them over into the next
  // month.
  fmt->setLenient(false);
  return fmt;
}
}  // namespace

double LocalTime::nowMillis() {
  if (testClock) return *testClock;
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string LocalTime::cultureName() { return testLocale ? *testLocale : environmentLocale(); }

std::string LocalTime::format(double millis) {
  auto fmt = makeFormat();
  if (!fmt) return {};
  icu::UnicodeString out;
  // The text stops at seconds, so 1500 ms reads back as 1000. Without a usable format the result
  // is an empty string, which parse answers with nullopt.
  fmt->format(static_cast<UDate>(millis), out);
  std::string text;
  out.toUTF8String(text);
  return text;
}

std::optional<double> LocalTime::parse(std::string_view text) {
  auto fmt = makeFormat();
  if (!fmt || text.empty()) return std::nullopt;
  icu::UnicodeString in = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::ParsePosition pos(0);
  UDate when = fmt->parse(in, pos);
  // The whole text must be used up: a valid date followed by extra characters stops short of the
  // length and is refused.
  if (pos.getErrorIndex() >= 0 || pos.getIndex() != in.length()) return std::nullopt;
  return static_cast<double>(when);
}

ScopedClock::ScopedClock(double startMillis) { testClock = startMillis; }
// Clocks do not nest: this returns to the device clock, not to an outer ScopedClock.
ScopedClock::~ScopedClock() { testClock.reset(); }
void ScopedClock::advance(double seconds) { *testClock += seconds * 1000.0; }
void ScopedClock::set(double millis) { testClock = millis; }

ScopedCulture::ScopedCulture(const std::string& locale, const std::string& timeZone) {
  previousLocale_ = testLocale;
  testLocale = locale;
  // createDefault returns a copy that this object owns until the destructor hands it back to ICU
  // through adoptDefault. Cultures can therefore nest, provided they end in reverse order.
  previousZone_ = icu::TimeZone::createDefault();
  icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
}

ScopedCulture::~ScopedCulture() {
  testLocale = previousLocale_;
  icu::TimeZone::adoptDefault(static_cast<icu::TimeZone*>(previousZone_));
}

}  // namespace engine
