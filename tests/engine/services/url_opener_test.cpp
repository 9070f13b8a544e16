// Opening an address: only http and https, never through a shell, logged when headless.
#include "engine/services/url_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"

namespace {

// These tests swap the process-wide opener for a recording lambda and check what reaches it, what
// is refused and what is logged; the last one puts a fake xdg-open on PATH and calls the launcher
// directly. The installed opener is shared by the tests, so those that install one declare an
// OpenerReset first. Its destructor installs an empty opener even when a failed ASSERT leaves the
// body early.
struct OpenerReset {
  ~OpenerReset() { engine::UrlOpener::install({}); }
};

TEST(UrlOpener, OnlyHttpAndHttpsReachTheOpenerAndEveryRefusalIsOneLine) {
  OpenerReset reset;
  std::vector<std::string> opened;
  engine::UrlOpener::install([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  engine::LogCapture log;
  EXPECT_TRUE(engine::UrlOpener::open("https://example.com/rodadua"));
  EXPECT_TRUE(engine::UrlOpener::open("HTTP://example.com/"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "example.com", "https://",
                          "https://example.com/ --new-window", "https://example.com/\nrm -rf", "", "ftp://x"})
    EXPECT_FALSE(engine::UrlOpener::open(bad)) << bad;
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/rodadua", "HTTP://example.com/"}));
  // Two accepted and eight refused addresses give ten lines, so the address holding a newline must
  // still count as one. The ASSERT also guards the indexing below.
  ASSERT_EQ(log.lines().size(), 10u);
  EXPECT_EQ(log.texts()[0], "Open URL: https://example.com/rodadua");
  EXPECT_EQ(log.lines()[2], (engine::LogLine{engine::LogLevel::Warning,
                                             "Refused to open \"file:///etc/passwd\": only http and https addresses are opened."}));
}

TEST(UrlOpener, WithoutABrowserTheAddressIsLoggedNotOpened) {
  OpenerReset reset;
  engine::UrlOpener::install({});
  engine::LogCapture log;
  EXPECT_FALSE(engine::UrlOpener::open("https://example.com/sosial"));
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Open URL (no browser here): https://example.com/sosial"}));
}

TEST(UrlOpener, XdgOpenGetsTheAddressAsItsOneArgumentWithoutAShell) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("rodadua_xdg_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path record = dir / "args.txt";
  {
    std::ofstream script(dir / "xdg-open");
    // printf reuses its format for each argument, so the record is the argument count, then each
    // argument, all ended by a bar.
    script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << record.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
  // A shell would run the command after ';' and expand the quote and the dollar.
  const std::string address = "https://example.com/a;touch%20x?q=$HOME&b='c'";
  EXPECT_TRUE(engine::UrlOpener::execXdgOpen(address));
  std::string seen;
  // The script may still be running when execXdgOpen returns, so the record is polled for about
  // two seconds at most.
  for (int i = 0; i < 200 && seen.empty(); ++i) {
    std::ifstream in(record);
    std::stringstream s;
    s << in.rdbuf();
    seen = s.str();
    if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(seen, "1|" + address + "|");
  // The launcher checks the scheme itself, without relying on open().
  EXPECT_FALSE(engine::UrlOpener::execXdgOpen("file:///etc/passwd"));
  fs::remove_all(dir);
}

}  // namespace
