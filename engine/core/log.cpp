#include "engine/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

namespace engine {
namespace {

// The log file. It rotates before a line would take it past its size (PATH becomes PATH.1,
// PATH.1 becomes PATH.2, the oldest goes), so an hour of play cannot fill a phone, and it
// writes through a large buffer: flushing each of thousands of lines a minute costs a
// system call each. When and what to flush is log::write's business.
class RotatingFileSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  RotatingFileSink(std::string path, LogFileSettings settings)
      : path_(std::move(path)), settings_(settings) {
    open("ab");
    if (!file_) throw spdlog::spdlog_ex("cannot open " + path_ + ": " + std::strerror(errno));
    std::fseek(file_, 0, SEEK_END);
    long at = std::ftell(file_);
    size_ = at > 0 ? static_cast<size_t>(at) : 0;
  }
  ~RotatingFileSink() override {
    if (file_) std::fclose(file_);
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    if (size_ > 0 && size_ + line.size() > settings_.maxBytes) rotate();
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    size_ += line.size();
  }
  void flush_() override {
    if (file_) std::fflush(file_);
  }

 private:
  static constexpr size_t kBufferBytes = 64 * 1024;

  void open(const char* mode) {
    file_ = std::fopen(path_.c_str(), mode);
    if (file_) std::setvbuf(file_, nullptr, _IOFBF, kBufferBytes);
  }
  std::string numbered(int n) const { return n == 0 ? path_ : path_ + "." + std::to_string(n); }

  void rotate() {
    std::fclose(file_);
    file_ = nullptr;
    bool moved = true;
    if (settings_.keptFiles <= 0) {
      moved = std::remove(path_.c_str()) == 0;
    } else {
      std::remove(numbered(settings_.keptFiles).c_str());
      for (int n = settings_.keptFiles; n > 0 && moved; --n) {
        std::string from = numbered(n - 1);
        if (std::FILE* f = std::fopen(from.c_str(), "rb")) {
          std::fclose(f);
          moved = std::rename(from.c_str(), numbered(n).c_str()) == 0;
        }
      }
    }
    // A file that could not be moved aside keeps growing: losing lines is worse than a
    // large file. The next try comes after another full file's worth.
    open(moved ? "wb" : "ab");
    size_ = 0;
    if (!moved && !warnedRotation_) {
      warnedRotation_ = true;
      std::fprintf(stderr, "[warning] log file %s cannot be rotated: %s\n", path_.c_str(), std::strerror(errno));
    }
  }

  std::string path_;
  LogFileSettings settings_;
  std::FILE* file_ = nullptr;
  size_t size_ = 0;
  bool warnedRotation_ = false;
};

using Clock = std::chrono::steady_clock;

// The text with each number (digits, with a sign before them and decimal points among them)
// written as one "#".
std::string shapeOf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  bool inNumber = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool startsNumber = isDigit(c) || (c == '-' && i + 1 < text.size() && isDigit(text[i + 1]));
    if (startsNumber || (inNumber && c == '.')) {
      if (!inNumber) out.push_back('#');
      inNumber = true;
    } else {
      inNumber = false;
      out.push_back(c);
    }
  }
  return out;
}

// What the file has taken of each shape of information line in the current second.
struct RepeatBudget {
  bool open = false;
  double secondStart = 0;
  std::unordered_map<std::string, int> written;
  std::map<std::string, long> leftOut;  // ordered, so the summary lines come in one order
};

struct LogState {
  std::vector<LogCapture*> captures;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  LogFileSettings fileSettings;
  Clock::time_point lastFlush;
  RepeatBudget repeats;
  bool consoleOn = true;
  LogLevel consoleLowest = LogLevel::Info;
};

LogState& state() {
  static LogState s;
  return s;
}

spdlog::logger& consoleLogger() {
  auto& s = state();
  if (!s.console) {
    s.console = std::make_shared<spdlog::logger>(
        "rodadua", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    s.console->set_pattern("[%l] %v");
  }
  return *s.console;
}

spdlog::level::level_enum toSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

double budgetClock(const LogState& s) {
  if (s.fileSettings.clock) return s.fileSettings.clock();
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Says in the file how many lines of each shape the second that ends left out.
void closeRepeatSecond(LogState& s) {
  for (const auto& [shape, count] : s.repeats.leftOut)
    s.file->log(spdlog::level::info, "({} more lines like \"{}\" were left out of this file in one second)", count, shape);
  s.repeats.leftOut.clear();
  s.repeats.written.clear();
  s.repeats.open = false;
}

// Whether an information line still fits its shape's budget for this second.
bool fitsRepeatBudget(LogState& s, std::string_view text) {
  double now = budgetClock(s);
  if (s.repeats.open && !(now - s.repeats.secondStart < 1.0)) closeRepeatSecond(s);
  if (!s.repeats.open) {
    s.repeats.open = true;
    s.repeats.secondStart = now;
  }
  std::string shape = shapeOf(text);
  int& written = s.repeats.written[shape];
  if (written < s.fileSettings.linesOfOneShapePerSecond) {
    ++written;
    return true;
  }
  ++s.repeats.leftOut[shape];
  return false;
}

void flushFile(LogState& s) {
  s.file->flush();
  s.lastFlush = Clock::now();
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view text) {
  auto& s = state();
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
  if (s.consoleOn && level >= s.consoleLowest) consoleLogger().log(toSpd(level), "{}", text);
  bool budgeted = level == LogLevel::Info && s.fileSettings.linesOfOneShapePerSecond > 0;
  if (s.file && (!budgeted || fitsRepeatBudget(s, text))) {
    s.file->log(toSpd(level), "{}", text);
    // A warning or an error is on disk at once, with every line before it, in case the
    // program dies next; information lines wait for the buffer, the timer or the exit.
    std::chrono::duration<double> since = Clock::now() - s.lastFlush;
    if (level >= LogLevel::Warning || since.count() >= s.fileSettings.flushSeconds) flushFile(s);
  }
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

void setFile(const std::string& path, const LogFileSettings& settings) {
  auto& s = state();
  if (s.file && s.repeats.open) closeRepeatSecond(s);
  if (s.file) flushFile(s);
  s.file.reset();
  s.repeats = {};
  if (path.empty()) return;
  try {
    s.file = std::make_shared<spdlog::logger>("rodadua-file", std::make_shared<RotatingFileSink>(path, settings));
    s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    s.fileSettings = settings;
    s.lastFlush = Clock::now();
  } catch (const spdlog::spdlog_ex& e) {
    s.file.reset();
    consoleLogger().warn("log file {} cannot be opened: {}", path, e.what());
  }
}

void flush() {
  auto& s = state();
  if (s.file && s.repeats.open) closeRepeatSecond(s);
  if (s.file) flushFile(s);
}

void setConsole(bool on) { state().consoleOn = on; }

void setConsoleLevel(LogLevel lowest) { state().consoleLowest = lowest; }

}  // namespace log

LogCapture::LogCapture() { state().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& c = state().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

size_t LogCapture::count(std::string_view text) const {
  return static_cast<size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine
