#pragma once
// The device's local clock and date-and-time text in the device's culture (ICU). The
// culture comes from the environment (LC_ALL, LC_TIME, LANG: Indonesian on an Indonesian
// phone); the text is the culture's general form, short date followed by long time, and is
// read back with the same culture. The text carries no time zone: it is only meaningful on
// the device that wrote it.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LocalTime {
 public:
  // Milliseconds since 1970-01-01 UTC: the device clock, or the clock a test installed.
  static double nowMillis();
  // The ICU locale of the culture in use ("id_ID", "en_US_POSIX" for the C locale).
  static std::string cultureName();
  // `millis` as local date-and-time text in the culture in use ("24/12/2026, 07.53.49").
  static std::string format(double millis);
  // Text written by format in the culture in use, back as milliseconds (whole seconds);
  // nullopt for anything else (another culture's text, garbage).
  static std::optional<double> parse(std::string_view text);
};

// A clock of the test's own for its lifetime; the device clock is back afterwards.
class ScopedClock {
 public:
  explicit ScopedClock(double startMillis);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
  // Moves the clock by `seconds` (negative sets it back).
  void advance(double seconds);
  void set(double millis);
};

// A culture and time zone of the test's own for its lifetime ("id_ID", "UTC").
class ScopedCulture {
 public:
  ScopedCulture(const std::string& locale, const std::string& timeZone);
  ~ScopedCulture();
  ScopedCulture(const ScopedCulture&) = delete;
  ScopedCulture& operator=(const ScopedCulture&) = delete;

 private:
  std::optional<std::string> previousLocale_;
  void* previousZone_ = nullptr;
};

}  // namespace engine
