#pragma once
// The engine log: information, warning and error lines, written to the console and a log
// file, and captured in memory while a LogCapture is alive (tests assert exact lines).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

// How the log file is kept.
struct LogFileSettings {
  // The file rotates before a line would take it past this size: PATH becomes PATH.1,
  // PATH.1 becomes PATH.2, and so on.
  size_t maxBytes = 4 * 1024 * 1024;
  // Old files kept beside the current one (PATH.1 ... PATH.N); older ones are deleted.
  int keptFiles = 2;
  // Warnings and errors reach the disk at once, with every line before them. Information
  // lines wait in memory until a line is written this long after the last flush, the
  // buffer fills, flush() is called or the program ends.
  double flushSeconds = 1.0;
  // Information lines of one shape (the text with its numbers blanked out, so "Moving to
  // (1, 2)" and "Moving to (3, 4)" are one shape) reach the file at most this many times a
  // second; the rest are counted, and one line says how many were left out when the second
  // ends. A line written every frame would otherwise fill the kept files in minutes and push
  // out everything else. 0 writes every line. Warnings and errors are always written.
  int linesOfOneShapePerSecond = 0;
  // Seconds for the budget above; empty reads the steady clock. Tests pass their own.
  std::function<double()> clock;
};

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Also write every line to this file (appending, rotating as above); empty turns the file
// off (what it holds in memory is written out first).
void setFile(const std::string& path, const LogFileSettings& settings = {});
// Writes out the lines the file holds in memory (pause, quit and the end of a run call it).
void flush();
// Turns console output on or off (tests keep it quiet).
void setConsole(bool on);
// Lines below this level are kept off the console (they still reach the file and captures).
void setConsoleLevel(LogLevel lowest);
}  // namespace log

// Collects every line written while it lives. Captures nest; each sees every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  // Only the texts, in order.
  std::vector<std::string> texts() const;
  // Texts of the lines of one level.
  std::vector<std::string> texts(LogLevel level) const;
  bool contains(std::string_view text) const;
  size_t count(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  friend void log::write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
};

}  // namespace engine
