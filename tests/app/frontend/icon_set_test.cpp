// Reading the game's icons from a folder of PNG files: what is kept, how it is stored, and
// what a damaged, strange or missing file does (a log line, never a crash).
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/render/icon_set.h"
#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;
using app::render::IconSet;

// Writes small picture files into a scratch folder, loads that folder with IconSet::load and
// checks the icons kept, their stored pixels and the log lines produced. The fixture gives each
// test its own folder, named after the running test, and removes it afterwards. Tests fill the
// folder before loading, since the set is built from what is on disk at that moment. A LogCapture
// is created just before the call whose messages matter, so it holds only those.
class IconFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    dir_ = fs::path(RODADUA_BINARY_DIR) /
           ("icon_set_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left; a stray PNG would change the names and
    // error counts.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A PNG of one colour (RGBA), written with stb.
  std::string png(const std::string& file, int w, int h, std::vector<uint8_t> rgba) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    std::string path = (dir_ / file).string();
    EXPECT_NE(stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4), 0);
    return path;
  }
  std::string bytes(const std::string& file, const std::string& content) {
    std::string path = (dir_ / file).string();
    // Binary mode keeps the bytes exactly as given, and the temporary stream closes at the end of
    // the statement, so the file is complete before any load.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::vector<std::string> names(const IconSet& set) {
    std::vector<std::string> out;
    for (const auto& i : set.icons()) out.push_back(i.name);
    return out;
  }
  fs::path dir_;
};

TEST_F(IconFolder, EveryPngIsAnIconByItsFileNameSortedAndOtherFilesAreIgnored) {
  png("koin.png", 4, 2, {255, 200, 0, 255});
  png("ban.png", 3, 3, {20, 20, 20, 255});
  // The extension here is .bak, so this valid picture must be skipped, and without a log line.
  png("koin.png.bak", 3, 3, {0, 0, 0, 255});
  bytes("README.txt", "not a picture");
  engine::LogCapture log;
  IconSet set = IconSet::load(dir_.string());
  EXPECT_EQ(names(set), (std::vector<std::string>{"ban", "koin"}));
  const auto* koin = set.find("koin");
  ASSERT_NE(koin, nullptr);
  EXPECT_EQ(koin->width, 4);
  EXPECT_EQ(koin->height, 2);
  EXPECT_EQ(koin->rgba.size(), 4u * 2 * 4);
  EXPECT_EQ(set.find("Koin"), nullptr);  // names are exact
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(IconFolder, ColourIsStoredMultipliedByAlphaSoClearTexelsAddNothing) {
  // Alpha 128 of 255 is about half: 200 * 128 / 255 = 100.4, stored as 100; 100 gives 50 and 40
  // gives 20. Alpha itself is unchanged.
  png("kaca.png", 1, 1, {200, 100, 40, 128});
  png("kosong.png", 1, 1, {255, 255, 255, 0});
  IconSet set = IconSet::load(dir_.string());
  EXPECT_EQ(set.find("kaca")->rgba, (std::vector<uint8_t>{100, 50, 20, 128}));
  EXPECT_EQ(set.find("kosong")->rgba, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(IconFolder, AFileThatIsNoUsablePictureIsLeftOutWithOneLineAndTheRestLoads) {
  // A real PNG cut short after its header: the size reads, the pixels do not.
  std::string whole = png("whole.png", 16, 16, {1, 2, 3, 255});
  std::ifstream in(whole, std::ios::binary);
  // A PNG's signature and size chunk fill the first 33 bytes, so 60 bytes keep the size but break
  // off in the chunk after it.
  std::string head(60, '\0');
  in.read(head.data(), 60);
  // Left in place, this good picture would load as an icon next to "baik".
  fs::remove(whole);

  struct Case {
    std::string file, content;
    std::string why;
  };
  std::vector<Case> cases = {
      {"kosong.png", "", "the file is empty"},
      {"teks.png", "hello, I am text", "not a picture: unknown image type"},
      {"potong.png", head, "damaged: "},
  };
  for (const Case& c : cases) bytes(c.file, c.content);
  png("raksasa.png", 513, 8, {0, 0, 0, 255});
  // A directory with a picture's name is neither an icon nor an error: the four errors are the
  // three cases and "raksasa".
  fs::create_directories(dir_ / "folder.png");
  png("baik.png", 2, 2, {9, 9, 9, 255});

  engine::LogCapture log;
  IconSet set = IconSet::load(dir_.string());
  EXPECT_EQ(names(set), (std::vector<std::string>{"baik"}));
  std::vector<std::string> errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
  // The slash before and the quote after make the whole file name match. With no match the result
  // is empty, so the comparisons fail with a readable message.
  auto lineFor = [&](const std::string& name) -> std::string {
    for (const std::string& e : errors)
      if (e.find("/" + name + ".png\"") != std::string::npos) return e;
    return "";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string name = c.file.substr(0, c.file.size() - 4);
    std::string line = lineFor(name);
    // rfind from position 0 returning 0 means "starts with", which leaves the decoder's own words
    // after "damaged: " open.
    EXPECT_EQ(line.rfind("Icon file \"" + (dir_ / c.file).string() + "\" cannot be read (" + c.why, 0), 0u) << line;
    EXPECT_NE(line.find("); icon \"" + name + "\" is drawn as a plain square"), std::string::npos) << line;
  }
  // One side over the limit is enough: 513 is one too many, while 8 is fine.
  EXPECT_EQ(lineFor("raksasa"), "Icon file \"" + (dir_ / "raksasa.png").string() +
                                    "\" cannot be read (513x8 pixels, more than 512 a side); icon \"raksasa\" "
                                    "is drawn as a plain square");
}

TEST_F(IconFolder, AMissingFolderLeavesNoIconsAndSaysSo) {
  engine::LogCapture log;
  IconSet set = IconSet::load((dir_ / "tidak-ada").string());
  EXPECT_TRUE(set.icons().empty());
  // Stops the test here if nothing was logged, since the next check reads element 0.
  ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(log.texts(engine::LogLevel::Error)[0].rfind("Icon folder \"" + (dir_ / "tidak-ada").string() +
                                                            "\" cannot be read (",
                                                        0),
            0u);
}

TEST_F(IconFolder, AnUnknownNameIsReportedOnceAndKnownNamesGiveTheirIndex) {
  png("ban.png", 2, 2, {0, 0, 0, 255});
  png("oli.png", 2, 2, {0, 0, 0, 255});
  IconSet set = IconSet::load(dir_.string());
  engine::LogCapture log;
  // Indices follow the sorted names: "ban" is 0, "oli" is 1.
  EXPECT_EQ(set.lookup("oli"), 1);
  // Six failed lookups over three rounds must leave two warnings, one per name in the order first
  // asked; the empty name counts as unknown too.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(set.lookup("velg"), -1);
    EXPECT_EQ(set.lookup(""), -1);
  }
  EXPECT_EQ(log.texts(engine::LogLevel::Warning),
            (std::vector<std::string>{"Icon \"velg\" is not among the game's icons; drawn as a plain square",
                                      "Icon \"\" is not among the game's icons; drawn as a plain square"}));
}

}  // namespace
