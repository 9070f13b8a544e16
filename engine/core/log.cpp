#include "engine/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

struct LogState {
  std::vector<LogCapture*> captures;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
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

}  // namespace

namespace log {

void write(LogLevel level, std::string_view text) {
  auto& s = state();
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
  if (s.consoleOn && level >= s.consoleLowest) consoleLogger().log(toSpd(level), "{}", text);
  if (s.file) {
    s.file->log(toSpd(level), "{}", text);
    s.file->flush();
  }
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

void setFile(const std::string& path) {
  auto& s = state();
  s.file.reset();
  if (path.empty()) return;
  try {
    s.file = std::make_shared<spdlog::logger>(
        "rodadua-file", std::make_shared<spdlog::sinks::basic_file_sink_mt>(path));
    s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
  } catch (const spdlog::spdlog_ex& e) {
    consoleLogger().warn("log file {} cannot be opened: {}", path, e.what());
  }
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
