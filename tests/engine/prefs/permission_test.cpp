// Real permissions, no test double: a settings file the program may not open, and a data
// folder it may only read. Neither is damage; the file is left exactly as it is.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "temp_folder.h"

using engine::LogCapture;
using engine::PrefsStore;
using prefs_test::readBytes;
using prefs_test::TempFolder;

namespace {

// Permission checks do not apply to root: run as root, the child drops to the "nobody" user,
// which may not open or write what root owns. Otherwise the test's own modes do the work.
bool rootDropsToNobody() { return geteuid() == 0; }

// Runs `body` in a child process (as nobody when we are root) and returns what it reported.
std::string inChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (rootDropsToNobody()) {
      const passwd* nobody = getpwnam("nobody");
      const uid_t uid = nobody ? nobody->pw_uid : 65534;
      const gid_t gid = nobody ? nobody->pw_gid : 65534;
      if (setgid(gid) != 0 || setuid(uid) != 0) _exit(3);
    }
    const std::string report = body();
    const ssize_t n = write(fds[1], report.data(), report.size());
    _exit(n == static_cast<ssize_t>(report.size()) ? 0 : 4);
  }
  close(fds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "\n(child failed: " + std::to_string(status) + ")";
  return report;
}

// What a start of the game that earns 50 coins and flushes twice sees, one fact a line.
std::string playOnce(const std::filesystem::path& file) {
  LogCapture log;
  PrefsStore s;
  std::string r = std::string("open ") + (s.open(file) ? "saves" : "does not save") + "\n";
  r += "money " + std::to_string(s.getInt("PlayerMoney")) + "\n";
  s.setInt("PlayerMoney", s.getInt("PlayerMoney") + 50);
  r += std::string("flush ") + (s.flush() ? "true" : "false") + "\n";
  r += std::string("flush ") + (s.flush() ? "true" : "false") + "\n";
  for (const std::string& line : log.texts()) r += "log " + line + "\n";
  return r;
}

class Permissions : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefsStore s;
    ASSERT_TRUE(s.open(file()));
    s.setInt("PlayerMoney", 1500);
    ASSERT_TRUE(s.flush());
    s.close();
    before = readBytes(file());
    // The child must be able to reach the folder.
    chmod(folder.path().c_str(), 0755);
  }
  void TearDown() override {
    chmod(folder.path().c_str(), 0755);
    chmod(file().c_str(), 0600);
    EXPECT_EQ(readBytes(file()), before) << "the file is left exactly as it was";
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite.damaged-1"));
    PrefsStore owner;
    ASSERT_TRUE(owner.open(file()));
    EXPECT_EQ(owner.getInt("PlayerMoney"), 1500);
  }
  std::filesystem::path file() const { return folder / "prefs.sqlite"; }
  TempFolder folder;
  std::string before;
};

// Mended: such a file was called damaged and moved aside (or, where it could not be moved,
// every flush claimed success although nothing was saved).
TEST_F(Permissions, AFileTheProgramMayNotOpenIsLeftAloneAndSavingIsRefusedOnce) {
  chmod(file().c_str(), rootDropsToNobody() ? 0600 : 0000);
  const std::string name = file().string();
  EXPECT_EQ(inChild([&] { return playOnce(file()); }),
            "open does not save\n"
            "money 0\n"
            "flush false\n"
            "flush false\n"
            "log Saved settings file " +
                name +
                " could not be opened (unable to open database file: Permission denied); it is left as it is, the "
                "game runs on the fallbacks and saving is tried again at each flush\n");
}

// Mended: a read-only data folder showed 0 coins although the file reads fine.
TEST_F(Permissions, AReadOnlyDataFolderIsReadAndOnlySavingIsRefusedOnce) {
  if (!rootDropsToNobody()) {
    chmod(file().c_str(), 0444);
    chmod(folder.path().c_str(), 0555);
  } else {
    chmod(file().c_str(), 0644);
  }
  const std::string report = inChild([&] { return playOnce(file()); });
  const std::string head =
      "open does not save\n"
      "money 1500\n"
      "flush false\n"
      "flush false\n"
      "log Saved settings file " +
      file().string() + " can be read but not saved to (";
  EXPECT_TRUE(report.starts_with(head)) << report;
  EXPECT_TRUE(report.ends_with("); the game runs on what it read and saving is tried again at each flush\n")) << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 5) << report;
}

}  // namespace
