#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "temp_folder.h"

using engine::PrefsStore;

namespace {

// What round `i` of the writer leaves in the store; the checker derives the whole expected
// store from the last round, so a half-applied flush shows up as a mismatch.
std::string shortKey(int i) { return "teks," + std::to_string(i % 7) + "\n'"; }
std::string shortValue(int i) { return "nilai \"" + std::to_string(i) + "\", 日本"; }
std::string bigValue(int i) { return std::string(3000 + i % 500, static_cast<char>('a' + i % 26)); }

// Sets and flushes in a loop until killed, reporting each round whose flush returned.
[[noreturn]] void writer(const std::filesystem::path& file, int reportFd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  alarm(30);  // never outlives a stuck test
  PrefsStore s;
  if (!s.open(file)) _exit(2);
  for (int i = s.getInt("count") + 1;; ++i) {
    s.setInt("count", i);
    s.setFloat("half", static_cast<float>(i) * 0.5f);
    s.setString(shortKey(i), shortValue(i));
    if (i % 3 == 0) s.setString("besar", bigValue(i));
    s.setInt("unflushed", i);  // flushed with this round, so never ahead of "count"
    if (!s.flush()) _exit(3);
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
  }
}

// Empty when the store holds exactly what round `c` leaves; otherwise what differs.
std::string mismatch(const PrefsStore& s, int c) {
  if (c == 0) return s.hasKey("half") || s.hasKey("unflushed") ? "a round without its count" : "";
  if (s.getFloat("half", -1.0f) != static_cast<float>(c) * 0.5f) return "half";
  if (s.getInt("unflushed", -1) != c) return "unflushed";
  for (int m = 0; m < 7; ++m) {
    int last = c - ((c - m) % 7 + 7) % 7;  // latest round <= c with round % 7 == m
    const std::string key = shortKey(m);
    if (last < 1 ? s.hasKey(key) : s.getString(key) != shortValue(last)) return "short " + std::to_string(m);
  }
  const int lastBig = c - c % 3;
  if (lastBig < 3 ? s.hasKey("besar") : s.getString("besar") != bigValue(lastBig)) return "besar";
  return "";
}

TEST(PrefsDurability, AWriterKilledAtRandomLosesNothingItFlushed) {
  prefs_test::TempFolder folder;
  const std::filesystem::path file = folder / "prefs.sqlite";
  std::mt19937 rng(1107);
  std::uniform_int_distribution<int> delayMicros(0, 12000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);

  int kills = 0, known = 0, reportedRounds = 0;
  while (kills < 150 && std::chrono::steady_clock::now() < deadline) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      writer(file, fds[1]);
    }
    close(fds[1]);
    // Every other kill waits for the writer's first flush, so kills land in flushes even on
    // a slow build where opening takes longer than the random delay; the rest may land in
    // the open itself, or in the creation of the file on the first round.
    int round = 0, floor = known;
    if (kills % 2 == 1) {
      pollfd p{fds[0], POLLIN, 0};
      ASSERT_EQ(poll(&p, 1, 10000), 1) << "the writer never flushed";
      ASSERT_EQ(read(fds[0], &round, sizeof round), static_cast<ssize_t>(sizeof round));
      floor = round;
      ++reportedRounds;
    }
    usleep(static_cast<useconds_t>(delayMicros(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own: " << status;
    ++kills;

    while (read(fds[0], &round, sizeof round) == sizeof round) {
      floor = std::max(floor, round);
      ++reportedRounds;
    }
    close(fds[0]);

    engine::LogCapture log;
    PrefsStore s;
    ASSERT_TRUE(s.open(file)) << "after kill " << kills;
    ASSERT_TRUE(log.lines().empty()) << "after kill " << kills << ": " << log.texts()[0];
    ASSERT_EQ(s.integrityReport(), "ok") << "after kill " << kills;
    const int count = s.getInt("count");
    // One round more than reported is a flush that committed just before the kill.
    ASSERT_GE(count, floor) << "a flushed round was lost, after kill " << kills;
    ASSERT_LE(count, floor + 1) << "after kill " << kills;
    ASSERT_EQ(mismatch(s, count), "") << "round " << count << " after kill " << kills;
    known = count;
  }
  EXPECT_GE(kills, 100);
  EXPECT_GE(reportedRounds, 100) << "too few flushes returned for the kills to mean much";
}

}  // namespace
