// Scenario scripts and options: what parses, and the one message for what does not.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/script/script.h"

namespace {

using app::script::Script;

// Tables of input and expected result check the text layer below a run: `splitWords` cuts one line
// into words, `parseScript` turns a whole text into numbered commands, and `parseOptions` reads
// the command line. Nothing is loaded or simulated, so scene and object names here need not exist.
// The script functions return false and fill `problem`, while `parseOptions` returns the message
// itself, empty on success. Messages are compared whole, so any change of wording has to be made
// here too.
TEST(ScriptWords, QuotesEscapesAndComments) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  };
  // Quotes keep blanks and `#` inside a word, and an empty pair still yields a word, which is how
  // a script can expect an empty text. In the motor case each doubled backslash becomes one, so
  // the word is `C:\motor\`: the last pair is used up before the closing quote, which therefore is
  // not taken as an escaped quote.
  for (const Case& c : std::vector<Case>{
           {"press Canvas/Tombol", {"press", "Canvas/Tombol"}},
           {"  type  \"Canvas/Nama Lengkap\"\t\"Budi S\"  ", {"type", "Canvas/Nama Lengkap", "Budi S"}},
           {R"(expect log "Scene \"X\" is not known.")", {"expect", "log", "Scene \"X\" is not known."}},
           {R"(type A "C:\\motor\\")", {"type", "A", "C:\\motor\\"}},
           {R"(expect text A "")", {"expect", "text", "A", ""}},
           {"frames 3 # a comment", {"frames", "3"}},
           {"# only a comment", {}},
           {"type A \"# not a comment\"", {"type", "A", "# not a comment"}},
       }) {
    // Fresh for each case, so no words from the case before can slip into the comparison.
    std::vector<std::string> words;
    std::string problem;
    ASSERT_TRUE(app::script::splitWords(c.line, words, problem)) << c.line << ": " << problem;
    EXPECT_EQ(words, c.words) << c.line;
  }
}

TEST(ScriptSyntax, AnErrorNamesTheFileLineAndForm) {
  struct Case {
    std::string line;
    std::string message;
  };
  // The cases go from an unknown command, through a wrong number of words, to values of the wrong
  // kind or range. `Budi Santoso` without quotes is two words, one too many for the `prefs set`
  // form. `wait inf` is over the limit, but `wait nan` gets the message for something that is no
  // number of seconds: NaN compares false with any bound, so a limit check alone would not catch
  // it.
  for (const Case& c : std::vector<Case>{
           {"jump 3", "s.scenario:2: unknown command \"jump\""},
           {"frames", "s.scenario:2: expected \"frames N\""},
           {"frames -1", "s.scenario:2: expected a frame count, found \"-1\""},
           {"wait soon", "s.scenario:2: expected seconds, found \"soon\""},
           {"prefs set Uang integer 5", "s.scenario:2: expected int, float or string, found \"integer\""},
           {"prefs set Uang int 5.5", "s.scenario:2: expected an int, found \"5.5\""},
           {"prefs expect Skala float x", "s.scenario:2: expected a number, found \"x\""},
           {"prefs drop Uang", "s.scenario:2: unknown prefs command \"drop\""},
           {"prefs set Nama string Budi Santoso", "s.scenario:2: expected \"prefs set KEY int|float|string VALUE\""},
           {"type A \"open", "s.scenario:2: a quote is left open"},
           {"type A \"a\\n\"", "s.scenario:2: only \\\" and \\\\ may follow a backslash"},
           {"type A \"a\"b", "s.scenario:2: expected a blank after the closing quote"},
           {"call A Button", "s.scenario:2: expected \"call PATH COMPONENT OPERATION [ARGS...]\""},
           {"move A 1 2", "s.scenario:2: expected \"move PATH X Y Z\""},
           {"move A 1 2 z", "s.scenario:2: expected a number, found \"z\""},
           // Non-finite and absurd values would hang the run or make any comparison pass.
           {"wait inf", "s.scenario:2: expected at most 86400 seconds (a simulated day), found \"inf\""},
           {"wait 1e30", "s.scenario:2: expected at most 86400 seconds (a simulated day), found \"1e30\""},
           {"wait nan", "s.scenario:2: expected seconds, found \"nan\""},
           {"frames 2147483647", "s.scenario:2: expected at most 5184000 frames (a simulated day), found \"2147483647\""},
           {"prefs set A float nan", "s.scenario:2: expected a finite number, found \"nan\""},
           {"prefs set A float inf", "s.scenario:2: expected a finite number, found \"inf\""},
           {"prefs expect A float -infinity", "s.scenario:2: expected a finite number, found \"-infinity\""},
           {"move A nan 0 0", "s.scenario:2: expected a finite number, found \"nan\""},
           {"axis Horizontal inf", "s.scenario:2: expected a finite number, found \"inf\""},
           {"expect near A 0 0 0 nan", "s.scenario:2: expected a finite number, found \"nan\""},
           {"expect near A 0 0 0 -1", "s.scenario:2: expected a tolerance of 0 or more, found \"-1\""},
           {"expect active A yes", "s.scenario:2: expected true or false, found \"yes\""},
           {"expect count Crate many", "s.scenario:2: expected a count, found \"many\""},
           {"expect smell A", "s.scenario:2: unknown expectation \"smell\""},
           {"expect log two words", "s.scenario:2: expected \"expect log TEXT\""},
       }) {
    Script s;
    std::string problem;
    EXPECT_FALSE(app::script::parseScript("load Demo\n" + c.line + "\nframes 1\n", "s.scenario", s, problem))
        << c.line;
    EXPECT_EQ(problem, c.message);
  }
}

TEST(ScriptSyntax, CommandsKeepTheirLinesAndWords) {
  Script s;
  std::string problem;
  ASSERT_TRUE(app::script::parseScript("# header\n\nload Demo\r\n  expect count Crate 1  # two\n",
                                       "s.scenario", s, problem));
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].line, 3);
  EXPECT_EQ(s.commands[0].words, (std::vector<std::string>{"load", "Demo"}));
  EXPECT_EQ(s.commands[1].line, 4);
  // `text` loses the indentation but keeps the trailing comment, unlike the words, which stop
  // before it.
  EXPECT_EQ(s.commands[1].text, "expect count Crate 1  # two");
}

TEST(ScriptSyntax, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  Script s;
  std::string problem;
  // The mark is three bytes; left in place, they would become part of the first word and make
  // `load` an unknown command.
  ASSERT_TRUE(app::script::parseScript("\xEF\xBB\xBFload Demo\nframes 1\n", "s.scenario", s, problem)) << problem;
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].words, (std::vector<std::string>{"load", "Demo"}));
  // Only at the very start: elsewhere it is part of a word like any other byte.
  EXPECT_FALSE(app::script::parseScript("load Demo\n\xEF\xBB\xBF" "frames 1\n", "s.scenario", s, problem));
  // The literal is split because `f` is a hex digit: written together, `\xBFf` would be read as
  // one escape.
  EXPECT_EQ(problem, "s.scenario:2: unknown command \"\xEF\xBB\xBF" "frames\"");
}

TEST(ScriptSyntax, TheLongestRunsStillParse) {
  Script s;
  std::string problem;
  // Both upper limits are inclusive and equal the same day: 86400 s times 60 frames is 5184000.
  // They hold for each command alone, since these two lines together pass a day. Zero is allowed
  // as a wait and as a tolerance, and a stored number may be negative.
  EXPECT_TRUE(app::script::parseScript("wait 86400\nframes 5184000\nwait 0\nprefs set A float -1.5\n"
                                       "expect near A 1 2 3 0\n",
                                       "s.scenario", s, problem))
      << problem;
}

TEST(Options, ReadEveryOptionAndRefuseBadValues) {
  app::Options o;
  ASSERT_EQ(app::parseOptions({"--headless", "--scene", "Track", "--seed", "42", "--frame-time",
                               "0.02", "--frames", "10", "--data-dir", "/tmp/d", "--script", "a.scenario",
                               "--scenes-dir", "/s"},
                              o),
            "");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "Track");
  // The scene has a default, so its name alone cannot tell whether the user chose it; this flag
  // does.
  EXPECT_TRUE(o.sceneGiven);
  EXPECT_EQ(o.seed, 42u);
  // The expected value is the float 0.02 widened to a double, about 0.01999999955. That is too far
  // from the double 0.02 for this comparison, so the test holds the option to float precision.
  EXPECT_DOUBLE_EQ(o.frameTime, 0.02f);
  EXPECT_EQ(o.frames, 10);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.script, "a.scenario");
  EXPECT_EQ(o.scenesDir, "/s");

  // None of the arguments above set a size, so the flag must still be off.
  EXPECT_FALSE(o.windowSizeGiven);
  struct Size {
    const char* text;
    int width, height;
  };
  // The smallest and largest sizes are themselves allowed. Leading zeros are decimal padding:
  // `0720` is 720, not the octal 464.
  for (const Size& size : {Size{"2400x1080", 2400, 1080}, Size{"1024x768", 1024, 768}, Size{"320x180", 320, 180},
                           Size{"7680x4320", 7680, 4320}, Size{"01280x0720", 1280, 720}}) {
    app::Options sized;
    EXPECT_EQ(app::parseOptions({"--window-size", size.text}, sized), "") << size.text;
    EXPECT_EQ(sized.windowWidth, size.width) << size.text;
    EXPECT_EQ(sized.windowHeight, size.height) << size.text;
    EXPECT_TRUE(sized.windowSizeGiven);
  }
  app::Options defaultSize;
  EXPECT_EQ(defaultSize.windowWidth, 1280);
  EXPECT_EQ(defaultSize.windowHeight, 720);

  // Both ends of the range are accepted. As a float, 0.000001 is about 9.99999997e-7, just under
  // the double of the same text, so a bound compared in double precision would refuse a value read
  // as a float.
  for (const char* edge : {"0.000001", "1"}) {
    app::Options o2;
    EXPECT_EQ(app::parseOptions({"--frame-time", edge}, o2), "") << edge;
  }

  app::Options defaults;
  EXPECT_EQ(defaults.scene, "Workshop");
  // Unlike the value read from text above, the default is the full double 1/60.
  EXPECT_DOUBLE_EQ(defaults.frameTime, 1.0 / 60.0);

  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  // A missing value and an empty one get different messages: `--scene` at the end "needs a value",
  // `--script ""` "expects a file". A minus sign must be refused for the seed, as the C library's
  // unsigned parsers accept it and wrap around. Sizes are tried one pixel outside each limit with
  // the other side valid, so each of the four bounds is checked alone, and 99999999999 does not
  // fit a 32-bit int. The pairs with `--headless` or `--script` hold values that are fine by
  // themselves; only the combination is refused.
  for (const Case& c : std::vector<Case>{
           {{"--scene"}, "--scene needs a value"},
           {{"--seed", "-3"}, "--seed expects a whole number, found \"-3\""},
           {{"--frame-time", "0"}, "--frame-time expects seconds from 0.000001 to 1, found \"0\""},
           {{"--frame-time", "1e-30"}, "--frame-time expects seconds from 0.000001 to 1, found \"1e-30\""},
           {{"--frame-time", "nan"}, "--frame-time expects seconds from 0.000001 to 1, found \"nan\""},
           {{"--frame-time", "5"}, "--frame-time expects seconds from 0.000001 to 1, found \"5\""},
           {{"--frames", "many"}, "--frames expects a count from 0 to 5184000 (a simulated day), found \"many\""},
           {{"--frames", "2147483647"},
            "--frames expects a count from 0 to 5184000 (a simulated day), found \"2147483647\""},
           {{"--data-dir", ""}, "--data-dir expects a folder, found \"\""},
           {{"--script", ""}, "--script expects a file, found \"\""},
           {{"--fast"}, "unknown option \"--fast\""},
           {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window (drop --headless)"},
           {{"--autoplay", "-1"}, "--autoplay expects seconds above 0 and at most 86400 (a simulated day), found \"-1\""},
           {{"--autoplay", "inf"}, "--autoplay expects seconds above 0 and at most 86400 (a simulated day), found \"inf\""},
           {{"--autoplay", "30", "--script", "a.scenario"}, "--autoplay and --script cannot be combined"},
           {{"--window-size", "2400"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"2400\""},
           {{"--window-size", "2400x"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"2400x\""},
           {{"--window-size", "x1080"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"x1080\""},
           {{"--window-size", "2400X1080"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"2400X1080\""},
           {{"--window-size", "2400x1080x2"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"2400x1080x2\""},
           {{"--window-size", "-2400x1080"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"-2400x1080\""},
           {{"--window-size", "2400x 1080"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"2400x 1080\""},
           {{"--window-size", "319x180"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"319x180\""},
           {{"--window-size", "320x179"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"320x179\""},
           {{"--window-size", "7681x4320"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"7681x4320\""},
           {{"--window-size", "7680x4321"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"7680x4321\""},
           {{"--window-size", "99999999999x1080"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"99999999999x1080\""},
           {{"--window-size", "0x0"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"0x0\""},
           {{"--window-size", ""}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"\""},
           {{"--window-size", "1.5e3x1080"}, "--window-size expects WIDTHxHEIGHT in pixels from 320x180 to 7680x4320, found \"1.5e3x1080\""},
           {{"--window-size"}, "--window-size needs a value"},
           {{"--headless", "--window-size", "1024x768"}, "--window-size needs a window (drop --headless)"},
       }) {
    // New options for each case, so a flag such as `--headless` from one case cannot cause the
    // refusal in another.
    app::Options bad;
    EXPECT_EQ(app::parseOptions(c.args, bad), c.problem);
  }
}

}  // namespace
