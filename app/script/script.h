#pragma once
// Scenario scripts: one command a line, `#` starts a comment. Words are separated by blanks;
// a word with blanks goes in double quotes, with \" and \\ inside. The commands:
//   load SCENE                          frames N               wait SECONDS
//   prefs set KEY int|float|string VALUE                       prefs flush
//   prefs expect KEY int|float|string VALUE                    prefs absent KEY
//   press PATH        type PATH TEXT     call PATH COMPONENT OPERATION [ARGS...]
//   axis NAME VALUE   key KEYNAME        move PATH X Y Z
//   expect log TEXT   expect nolog TEXT  expect text PATH TEXT
//   expect active PATH true|false        expect count TAG N
//   expect near PATH X Y Z TOLERANCE     screenshot FILE
//   ads watch|skip|fail                 (how the advertisements shown from then on end)
// Numbers are finite; waits and frame counts reach at most a simulated day. A UTF-8
// byte-order mark before the first line is skipped. `key` and `screenshot` each take one
// frame: a screenshot (window runs only) is of the world as its line finds it, and every
// one is written.
#include <string>
#include <vector>

namespace app::script {

// The longest a run may be told to go: a simulated day. Anything longer is a typo or a
// hostile script, and would hold the machine for hours.
constexpr double kLongestWaitSeconds = 86400;
// A simulated day at 60 frames a second.
constexpr int kMostFrames = 5'184'000;

// One command: its line number and words (the quotes already taken off).
struct Command {
  int line = 0;
  std::vector<std::string> words;
  // The line as written, for messages.
  std::string text;
};

struct Script {
  std::vector<Command> commands;
};

// Splits a line into words; false with the problem when a quote is left open or a
// backslash escapes something other than \" and \\.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& problem);

// Parses and checks a whole script. On a syntax error returns false with
// "FILE:LINE: problem" in `problem`; nothing runs then.
bool parseScript(const std::string& text, const std::string& fileName, Script& out,
                 std::string& problem);

}  // namespace app::script
