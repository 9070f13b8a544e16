/*
 * Checks the static Prefs calls, the app events that write pending changes out, and the choice of
 * the settings file's folder. The static calls go to whichever store was last passed to install,
 * so a test that installs one ends, in its body or in TearDown, with nullptr installed. The event
 * tests read the file through a second store, which tells what has been written from what is still
 * pending. The folder tests change environment variables of the whole process and put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_folder.h"
#include "temp_folder.h"

using engine::Prefs;
using engine::PrefsStore;
using engine::ScopedPrefs;
using prefs_test::TempFolder;

namespace {

TEST(PrefsFacade, WithNothingInstalledAMemoryStoreServes) {
  Prefs::install(nullptr);
  Prefs::setInt("PlayerMoney", 50);
  EXPECT_EQ(Prefs::getInt("PlayerMoney"), 50);
  EXPECT_TRUE(Prefs::flush());
  EXPECT_FALSE(Prefs::store().hasFile());
}

TEST(PrefsFacade, TheStaticCallsReachTheInstalledStore) {
  PrefsStore mine;
  Prefs::install(&mine);
  Prefs::setInt("i", 1);
  Prefs::setFloat("f", 1.5f);
  Prefs::setString("s", "teks");
  EXPECT_EQ(mine.getInt("i"), 1);
  EXPECT_EQ(mine.getFloat("f", 0.0f), 1.5f);
  EXPECT_EQ(mine.getString("s"), "teks");
  EXPECT_TRUE(Prefs::hasKey("s"));
  // A null fallback comes back as an empty string; building a std::string straight from nullptr
  // would be undefined behaviour.
  EXPECT_EQ(Prefs::getString("absent", nullptr), "");
  EXPECT_EQ(Prefs::getString("absent", std::string("cadangan")), "cadangan");
  EXPECT_EQ(Prefs::getFloat("i", 4.0f), 1.0f);
  EXPECT_EQ(Prefs::value("s"), engine::PrefsValue(std::string("teks")));
  // This comes before `mine` goes out of scope, so no static call can reach a destroyed store. The
  // key "s" went to `mine` and not to the memory store, so it is absent again.
  Prefs::install(nullptr);
  EXPECT_FALSE(Prefs::hasKey("s"));
}

TEST(PrefsFacade, AScopeStartsFreshAndPutsThePreviousStoreBack) {
  PrefsStore outer;
  outer.setInt("PlayerMoney", 9);
  Prefs::install(&outer);
  {
    ScopedPrefs scope;
    EXPECT_FALSE(Prefs::hasKey("PlayerMoney"));
    Prefs::setInt("PlayerMoney", 1);
    EXPECT_EQ(scope.store().getInt("PlayerMoney"), 1);
  }
  // Reading 9 and not 1 shows two things: `outer` is installed again, and the write inside the
  // scope did not reach it.
  EXPECT_EQ(Prefs::getInt("PlayerMoney"), 9);
  Prefs::install(nullptr);
}

// Members are destroyed in reverse order, so the world goes first, then the store, and the folder
// that holds its file last.
class PrefsAppEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.open(file()));
    Prefs::install(&store);
    Prefs::attachTo(world);
  }
  void TearDown() override { Prefs::install(nullptr); }
  std::filesystem::path file() const { return folder / "prefs.sqlite"; }
  // The value another program reading the file would see now.
  std::optional<int> onDisk(const std::string& key) const {
    PrefsStore reader;
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and does not compile
    // in a function that returns one.
    EXPECT_TRUE(reader.open(file()));
    // An absent key and a stored 0 both read as 0 through getInt, so nullopt keeps them apart.
    return reader.hasKey(key) ? std::optional<int>(reader.getInt(key)) : std::nullopt;
  }
  TempFolder folder;
  PrefsStore store;
  engine::World world;
};

TEST_F(PrefsAppEvents, PauseWritesOut) {
  Prefs::setInt("PlayerMoney", 50);
  EXPECT_EQ(onDisk("PlayerMoney"), std::nullopt);
  world.notifyPause(true);
  EXPECT_EQ(onDisk("PlayerMoney"), 50);
}

TEST_F(PrefsAppEvents, ResumeDoesNotButQuitDoes) {
  Prefs::setInt("PlayerMoney", 50);
  world.notifyPause(false);
  EXPECT_EQ(store.pendingCount(), 1u);
  world.notifyQuit();
  EXPECT_EQ(store.pendingCount(), 0u);
  EXPECT_EQ(onDisk("PlayerMoney"), 50);
}

// A game killed by the phone loses at most the last few seconds of play: pending changes are
// written every five seconds of real time, also while the game's own time stands still.
TEST_F(PrefsAppEvents, PlayWritesPendingChangesOutEveryFiveSeconds) {
  // With the scale at 0 a timer fed by game time would stand still and the write below would not
  // come.
  world.time().timeScale = 0;
  Prefs::setInt("PlayerMoney", 50);
  // The steps stop at 4.9 s and the next call carries on to 5.1 s, so rounding in the sum of the
  // 0.1 steps cannot decide the result at exactly 5 s.
  world.runSeconds(4.9, 0.1);
  EXPECT_EQ(onDisk("PlayerMoney"), std::nullopt);
  world.runSeconds(0.2, 0.1);
  EXPECT_EQ(onDisk("PlayerMoney"), 50);
  // It belongs to the program, not the scene: a scene change keeps it going.
  world.registerScene("Garage", [](engine::World&) {});
  world.loadScene("Garage");
  Prefs::setInt("PlayerMoney", 100);
  world.runSeconds(5.1, 0.1);
  EXPECT_EQ(onDisk("PlayerMoney"), 100);
}

TEST_F(PrefsAppEvents, TheStoreInstalledAtTheEventIsTheOneWritten) {
  PrefsStore later;
  TempFolder otherFolder;
  ASSERT_TRUE(later.openFolder(otherFolder.path()));
  // SetUp attached the world while another store was installed, so the pause handler has to look
  // the store up when the event comes.
  Prefs::install(&later);
  Prefs::setInt("k", 3);
  world.notifyPause(true);
  EXPECT_EQ(later.pendingCount(), 0u);
}

// --- where the file lives ---

class PrefsFolderEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    save("XDG_DATA_HOME", xdg_);
    save("HOME", home_);
  }
  void TearDown() override {
    restore("XDG_DATA_HOME", xdg_);
    restore("HOME", home_);
  }
  static void save(const char* name, std::optional<std::string>& into) {
    // The text is copied because a later setenv may invalidate the pointer. An unset variable
    // leaves nullopt, distinct from one set to an empty string, and restore then unsets it.
    if (const char* v = std::getenv(name)) into = v;
  }
  static void restore(const char* name, const std::optional<std::string>& v) {
    if (v)
      setenv(name, v->c_str(), 1);
    else
      unsetenv(name);
  }
  TempFolder folder;

 private:
  std::optional<std::string> xdg_, home_;
};

TEST_F(PrefsFolderEnv, XdgDataHomeWinsAndTheFolderIsMade) {
  // The two variables point to different folders, so the path returned shows which one was used.
  setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  setenv("HOME", (folder / "home").c_str(), 1);
  EXPECT_EQ(engine::prefsFile(), folder / "data" / "rodadua" / "prefs.sqlite");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "data" / "rodadua"));
}

TEST_F(PrefsFolderEnv, HomeServesWhenXdgIsUnsetEmptyOrRelative) {
  setenv("HOME", folder.path().c_str(), 1);
  const std::filesystem::path expected = folder / ".local" / "share" / "rodadua" / "prefs.sqlite";
  // The cast gives the list a single element type; with a bare nullptr its type could not be
  // deduced.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    if (xdg)
      setenv("XDG_DATA_HOME", xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::prefsFile(), expected) << (xdg ? xdg : "unset");
  }
  EXPECT_TRUE(std::filesystem::is_directory(expected.parent_path()));
}

}  // namespace
