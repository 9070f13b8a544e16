// A sound settings file that cannot be used for the moment (full disk, a read error, a file
// the program may not open, another program's lock) is never taken for damage: it is left
// exactly as it is, the game goes on with what could be read, saving is refused with one
// log line, and the next flush that can save loses nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "faulty_disk.h"
#include "temp_folder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;
using prefs_test::Fault;
using prefs_test::FaultyDisk;
using prefs_test::readBytes;
using prefs_test::TempFolder;

namespace {

// The names in `folder` that hint at a file kept aside (SQLite's own empty side files may
// come and go).
std::vector<std::string> keptAside(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().find("damaged") != std::string::npos) names.push_back(e.path().filename());
  return names;
}

class UnusableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefsStore s;
    ASSERT_TRUE(s.open(file()));
    s.setInt("PlayerMoney", 1500);
    s.setString("BannerText", "Bengkel Budi");
    ASSERT_TRUE(s.flush());
  }
  std::filesystem::path file() const { return folder / "prefs.sqlite"; }
  // Reads the file afresh, as the next start of the game would.
  void expectOnDisk(int money, const std::string& banner, int earned) {
    PrefsStore again;
    ASSERT_TRUE(again.open(file()));
    EXPECT_EQ(again.getInt("PlayerMoney"), money);
    EXPECT_EQ(again.getString("BannerText"), banner);
    EXPECT_EQ(again.getInt("Earned"), earned);
    EXPECT_EQ(again.integrityReport(), "ok");
  }
  TempFolder folder;
};

struct OpenFault {
  const char* name;
  Fault fault;
  // Whether the values can still be read through the fault.
  bool readable;
  // The start of the one error line, after the file name.
  const char* says;
};

const OpenFault kOpenFaults[] = {
    {"shared memory cannot grow on a full disk", Fault::ShmCannotGrow, true, " can be read but not saved to ("},
    {"the file may not be opened", Fault::OpenDenied, false, " could not be opened ("},
    {"reading fails with an I/O error", Fault::ReadFails, false, " could not be opened ("},
};

void PrintTo(const OpenFault& c, std::ostream* os) { *os << c.name; }

class FaultAtOpen : public UnusableFile, public ::testing::WithParamInterface<OpenFault> {};

// Mended: each of these used to be called damage, the good file moved aside and an empty
// one started in its place; once the fault was gone the game had 0 coins.
TEST_P(FaultAtOpen, LeavesTheFileAsItIsSaysSoOnceAndSavesOnceTheFaultIsGone) {
  const std::string before = readBytes(file());
  LogCapture log;
  FaultyDisk disk;
  disk.set(GetParam().fault);
  PrefsStore s;
  EXPECT_FALSE(s.open(file()));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  const std::string& line = log.lines()[0].text;
  EXPECT_TRUE(line.starts_with("Saved settings file " + file().string() + GetParam().says)) << line;
  EXPECT_TRUE(line.ends_with("saving is tried again at each flush")) << line;
  EXPECT_EQ(s.getInt("PlayerMoney"), GetParam().readable ? 1500 : 0);
  EXPECT_EQ(s.getString("BannerText"), GetParam().readable ? "Bengkel Budi" : "");

  // The game earns 50 on top of what it sees and makes a key the file does not hold.
  s.setInt("PlayerMoney", s.getInt("PlayerMoney") + 50);
  s.setInt("Earned", 50);
  EXPECT_FALSE(s.flush()) << "nothing was saved";
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(log.lines().size(), 1u) << "said once, not at every flush";
  EXPECT_EQ(s.pendingCount(), 2u);
  EXPECT_EQ(readBytes(file()), before) << "the file is left exactly as it was";
  EXPECT_EQ(keptAside(folder.path()), std::vector<std::string>{});

  disk.set(Fault::None);
  log.clear();
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(s.pendingCount(), 0u);
  std::vector<std::string> expected;
  // A file never read wins over what the game built on the fallbacks: the 50 coins earned
  // on top of 0 are given up rather than the 1500 saved.
  if (!GetParam().readable)
    expected.push_back("Saved settings file " + file().string() +
                       " could be read only now; its values replace the changes made meanwhile to \"PlayerMoney\"");
  expected.push_back("Saved settings are saved to " + file().string() + " again");
  EXPECT_EQ(log.texts(), expected);
  EXPECT_EQ(s.getInt("PlayerMoney"), GetParam().readable ? 1550 : 1500);
  expectOnDisk(GetParam().readable ? 1550 : 1500, "Bengkel Budi", 50);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultAtOpen, ::testing::ValuesIn(kOpenFaults), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

TEST_F(UnusableFile, ADiskFullAtFlushKeepsTheChangesAndSavesThemLater) {
  FaultyDisk disk;
  PrefsStore s;
  ASSERT_TRUE(s.open(file()));
  const std::string before = readBytes(file());
  LogCapture log;
  disk.set(Fault::DiskFull);
  s.setInt("PlayerMoney", 1550);
  s.setInt("Earned", 50);
  EXPECT_FALSE(s.flush());
  s.setInt("PlayerMoney", 1600);
  EXPECT_FALSE(s.flush());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.texts(LogLevel::Error)[0], "Saved settings could not be written to " + file().string() +
                                               " (database or disk is full); the changes are kept for the next flush");
  EXPECT_EQ(readBytes(file()), before);

  disk.set(Fault::None);
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(log.texts().back(), "Saved settings are saved to " + file().string() + " again");
  s.close();
  expectOnDisk(1600, "Bengkel Budi", 50);
}

TEST_F(UnusableFile, ADiskFullWhenTheFileIsFirstMadeKeepsTheValuesUntilItCanBe) {
  std::filesystem::remove(file());
  FaultyDisk disk;
  disk.set(Fault::DiskFull);
  LogCapture log;
  PrefsStore s;
  EXPECT_FALSE(s.open(file()));
  ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.texts()[0].starts_with("Saved settings file " + file().string() + " could not be created ("))
      << log.texts()[0];
  s.setInt("PlayerMoney", 50);
  s.setInt("Earned", 50);
  EXPECT_FALSE(s.flush());
  disk.set(Fault::None);
  EXPECT_TRUE(s.flush());
  s.close();
  expectOnDisk(50, "", 50);
}

// The same full disk without a test double: a file-size limit below what SQLite's shared
// memory needs makes the kernel refuse the growth, as a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);  // a refused write returns EFBIG instead of killing us
    rlimit lower = saved_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() { lift(); }
  void lift() {
    if (lifted_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
    lifted_ = true;
  }

 private:
  rlimit saved_{};
  sighandler_t previous_ = nullptr;
  bool lifted_ = false;
};

TEST_F(UnusableFile, AFullDiskAtStartReadsTheValuesAndSavesWhenThereIsRoomAgain) {
  const std::string before = readBytes(file());
  LogCapture log;
  PrefsStore s;
  {
    FileSizeLimit full(before.size());
    EXPECT_FALSE(s.open(file()));
    EXPECT_EQ(s.getInt("PlayerMoney"), 1500);
    s.setInt("PlayerMoney", 1550);
    s.setInt("Earned", 50);
    EXPECT_FALSE(s.flush());
    full.lift();
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_TRUE(log.texts()[0].starts_with("Saved settings file " + file().string() + " can be read but not saved to ("))
        << log.texts()[0];
    EXPECT_EQ(readBytes(file()), before);
    EXPECT_EQ(keptAside(folder.path()), std::vector<std::string>{});
  }
  EXPECT_TRUE(s.flush());
  s.close();
  expectOnDisk(1550, "Bengkel Budi", 50);
}

TEST_F(UnusableFile, APartialReadPastALogIsTakenOnceAndTheWholeFileWinsWhenItCanBeRead) {
  // A crash leaves the latest flush in the write-ahead log beside the file.
  TempFolder crashed;
  {
    PrefsStore s;
    ASSERT_TRUE(s.open(file()));
    s.setInt("PlayerMoney", 1600);
    ASSERT_TRUE(s.flush());
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"})
      std::filesystem::copy_file(folder / name, crashed / name);
  }
  ASSERT_GT(std::filesystem::file_size(crashed / "prefs.sqlite-wal"), 0u);
  const std::filesystem::path file = crashed / "prefs.sqlite";

  LogCapture log;
  FaultyDisk disk;
  disk.set(Fault::ShmCannotGrow);
  PrefsStore s;
  EXPECT_FALSE(s.open(file));
  EXPECT_EQ(s.getInt("PlayerMoney"), 1500) << "the main file alone, without the log";
  s.setInt("PlayerMoney", 1550);
  s.setInt("Earned", 50);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.getInt("PlayerMoney"), 1550) << "a retry must not undo the game's changes";
  }
  disk.set(Fault::None);
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(s.getInt("PlayerMoney"), 1600) << "the whole file, log included, wins";
  s.close();
  PrefsStore again;
  ASSERT_TRUE(again.open(file));
  EXPECT_EQ(again.getInt("PlayerMoney"), 1600);
  EXPECT_EQ(again.getInt("Earned"), 50);
  EXPECT_EQ(again.getString("BannerText"), "Bengkel Budi");
}

// --- another program holding the lock ---

class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& file, const char* how) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_, how, nullptr, nullptr, nullptr);
  }
  ~LockHolder() { release(); }
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Mended: every flush used to wait a whole second for the lock, freezing the frame.
TEST_F(UnusableFile, AnotherProgramsWriteLockCostsAFlushMillisecondsNotASecond) {
  PrefsStore s;
  ASSERT_TRUE(s.open(file()));
  LogCapture log;
  LockHolder other(file(), "BEGIN IMMEDIATE");
  s.setInt("PlayerMoney", 1550);
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.flush());
    // Generous for a loaded machine; the old wait was a full second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250)) << "flush " << i;
  }
  EXPECT_EQ(log.texts(), std::vector<std::string>{"Saved settings could not be written to " + file().string() +
                                                  " (database is locked); the changes are kept for the next flush"});
  EXPECT_EQ(s.pendingCount(), 1u);
  other.release();
  EXPECT_TRUE(s.flush());
  s.close();
  expectOnDisk(1550, "Bengkel Budi", 0);
}

TEST_F(UnusableFile, AFileHeldExclusivelyAtStartIsLeftAloneAndReadAtTheNextFlush) {
  const std::string before = readBytes(file());
  LogCapture log;
  PrefsStore s;
  {
    // Exclusive locking with a write taken: nobody else may even read.
    LockHolder other(file(), "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.open(file()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(readBytes(file()), before);
    EXPECT_EQ(log.texts()[0], "Saved settings file " + file().string() +
                                  " could not be opened (in use by another program); it is left as it is, the game "
                                  "runs on the fallbacks and saving is tried again at each flush");
    EXPECT_FALSE(s.hasKey("PlayerMoney"));
    s.setInt("Earned", 50);
    EXPECT_FALSE(s.flush());
  }
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(s.getInt("PlayerMoney"), 1500) << "read at the flush that could";
  s.close();
  EXPECT_EQ(keptAside(folder.path()), std::vector<std::string>{});
  expectOnDisk(1500, "Bengkel Budi", 50);
}

}  // namespace
