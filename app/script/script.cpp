/*
 * Turns scenario text into a list of checked commands before anything runs. parseScript reads line
 * by line, splitWords cuts each line into words, and checkCommand tests those words against the
 * form of their command. The first problem stops the parse and is reported with file name and line
 * number. ScriptRunner indexes words and dereferences parsed numbers without testing them again,
 * so a check loosened here must be matched there.
 */
#include "app/script/script.h"

#include <cmath>
#include <sstream>

#include "engine/core/text.h"

namespace app::script {

namespace {

bool isInt(const std::string& s) { return engine::text::parseInt(s).has_value(); }

// "" when the word is a finite number, else the problem. "nan" and "inf" read as floats,
// but no position, axis, tolerance or saved value can be one.
std::string numberProblem(const std::string& s) {
  // Unreadable words and non-finite values get separate messages, and the value is dereferenced
  // only once it is known to exist.
  auto v = engine::text::parseFloat(s);
  if (!v) return "expected a number, found \"" + s + "\"";
  if (!std::isfinite(*v)) return "expected a finite number, found \"" + s + "\"";
  return "";
}
bool isBool(const std::string& s) { return s == "true" || s == "false"; }
bool isPrefType(const std::string& s) { return s == "int" || s == "float" || s == "string"; }

// What a command's words must look like: "" when they fit, else the problem.
std::string checkCommand(const std::vector<std::string>& w) {
  // Needs at least one word, which parseScript ensures by skipping lines that have none.
  const std::string& c = w[0];
  // The count includes the command word itself, so "load SCENE" is 2. The branches below test it
  // before they read further words, which keeps each index within the vector.
  auto count = [&](size_t n, const char* form) -> std::string {
    return w.size() == n ? "" : std::string("expected \"") + form + "\"";
  };
  auto atLeast = [&](size_t n, const char* form) -> std::string {
    return w.size() >= n ? "" : std::string("expected \"") + form + "\"";
  };
  auto number = [&](size_t i) { return numberProblem(w[i]); };
  std::string p;
  if (c == "load") return count(2, "load SCENE");
  if (c == "frames") {
    if (!(p = count(2, "frames N")).empty()) return p;
    auto n = engine::text::parseInt(w[1]);
    // Zero is allowed and lets the script go on without ticking a frame.
    if (!n || *n < 0) return "expected a frame count, found \"" + w[1] + "\"";
    return *n <= kMostFrames ? ""
                             : "expected at most " + std::to_string(kMostFrames) +
                                   " frames (a simulated day), found \"" + w[1] + "\"";
  }
  if (c == "wait") {
    if (!(p = count(2, "wait SECONDS")).empty()) return p;
    auto s = engine::text::parseFloat(w[1]);
    // Written as a negated comparison so that NaN, which compares false, is refused too. Infinity
    // passes here and is caught by the upper limit below.
    if (!s || !(*s >= 0)) return "expected seconds, found \"" + w[1] + "\"";
    return *s <= kLongestWaitSeconds ? ""
                                     : "expected at most 86400 seconds (a simulated day), found \"" +
                                           w[1] + "\"";
  }
  if (c == "prefs") {
    if (w.size() < 2) return "expected \"prefs set|flush|expect|absent ...\"";
    const std::string& sub = w[1];
    if (sub == "flush") return count(2, "prefs flush");
    if (sub == "absent") return count(3, "prefs absent KEY");
    if (sub == "set" || sub == "expect") {
      if (!(p = count(5, sub == "set" ? "prefs set KEY int|float|string VALUE"
                                      : "prefs expect KEY int|float|string VALUE"))
               .empty())
        return p;
      // Only int and float values are checked further; a string may be anything, including an
      // empty quoted word.
      if (!isPrefType(w[3])) return "expected int, float or string, found \"" + w[3] + "\"";
      if (w[3] == "int" && !isInt(w[4])) return "expected an int, found \"" + w[4] + "\"";
      if (w[3] == "float") return numberProblem(w[4]);
      return "";
    }
    return "unknown prefs command \"" + sub + "\"";
  }
  if (c == "ads") {
    if (!(p = count(2, "ads watch|skip|fail")).empty()) return p;
    return w[1] == "watch" || w[1] == "skip" || w[1] == "fail"
               ? ""
               : "expected watch, skip or fail, found \"" + w[1] + "\"";
  }
  if (c == "press") return count(2, "press PATH");
  if (c == "type") return count(3, "type PATH TEXT");
  // The minimum of 4 covers a call without arguments; words from index 4 on are handed to the
  // operation as text, so their number and types are not checked here.
  if (c == "call") return atLeast(4, "call PATH COMPONENT OPERATION [ARGS...]");
  if (c == "axis") {
    if (!(p = count(3, "axis NAME VALUE")).empty()) return p;
    return number(2);
  }
  if (c == "key") return count(2, "key KEYNAME");
  if (c == "move") {
    if (!(p = count(5, "move PATH X Y Z")).empty()) return p;
    // Words 2 to 4 are X, Y and Z; the first bad one is reported.
    for (size_t i = 2; i < 5; ++i)
      if (!(p = number(i)).empty()) return p;
    return "";
  }
  if (c == "screenshot") return count(2, "screenshot FILE");
  if (c == "expect") {
    if (w.size() < 2) return "expected \"expect log|nolog|text|active|count|near ...\"";
    const std::string& sub = w[1];
    if (sub == "log") return count(3, "expect log TEXT");
    if (sub == "nolog") return count(3, "expect nolog TEXT");
    if (sub == "text") return count(4, "expect text PATH TEXT");
    if (sub == "active") {
      if (!(p = count(4, "expect active PATH true|false")).empty()) return p;
      return isBool(w[3]) ? "" : "expected true or false, found \"" + w[3] + "\"";
    }
    if (sub == "count") {
      if (!(p = count(4, "expect count TAG N")).empty()) return p;
      auto n = engine::text::parseInt(w[3]);
      return n && *n >= 0 ? "" : "expected a count, found \"" + w[3] + "\"";
    }
    if (sub == "near") {
      if (!(p = count(7, "expect near PATH X Y Z TOLERANCE")).empty()) return p;
      // The tolerance at index 6 goes through the same check as the coordinates, so the
      // dereference after the loop has a finite value to compare.
      for (size_t i = 3; i < 7; ++i)
        if (!(p = number(i)).empty()) return p;
      return *engine::text::parseFloat(w[6]) >= 0 ? "" : "expected a tolerance of 0 or more, found \"" + w[6] + "\"";
    }
    return "unknown expectation \"" + sub + "\"";
  }
  return "unknown command \"" + c + "\"";
}

}  // namespace

// Each pass of the outer loop skips one blank or reads one whole word. On failure, words still
// holds what was read before the problem, so callers must go by the return value.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& problem) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    char ch = line[i];
    // std::getline leaves the \r of a Windows line ending in the line; counting it as a blank
    // keeps it out of the last word.
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    // Seen only where a word would start, so a#b stays one word and a # inside quotes is kept.
    if (ch == '#') break;
    std::string word;
    // A quote opens a quoted word only at the start of a word; in ab"c it is an ordinary
    // character.
    if (ch == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        // The escaped character is taken here, past the test for a closing quote, so \" adds a
        // quote without ending the word. A backslash at the end of the line has nothing to escape
        // and is refused.
        if (q == '\\') {
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            problem = "only \\\" and \\\\ may follow a backslash";
            return false;
          }
          q = line[i++];
        }
        word += q;
      }
      if (!closed) {
        problem = "a quote is left open";
        return false;
      }
      // Refuses "a"b, which would otherwise split into two words with no blank between them.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        problem = "expected a blank after the closing quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    // An empty pair of quotes still pushes a word, which is how a script passes empty text, as in
    // type PATH "".
    words.push_back(std::move(word));
  }
  return true;
}

bool parseScript(const std::string& text, const std::string& fileName, Script& out,
                 std::string& problem) {
  // On failure, out keeps the commands parsed before the bad line, so it is complete only when the
  // function returns true.
  out.commands.clear();
  // Some editors start a UTF-8 file with a byte-order mark; it is no part of the first command.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream in(text.rfind(kByteOrderMark, 0) == 0 ? text.substr(kByteOrderMark.size()) : text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    Command c;
    c.line = number;
    std::string why;
    if (!splitWords(line, c.words, why)) {
      problem = fileName + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    if (c.words.empty()) continue;
    if (std::string bad = checkCommand(c.words); !bad.empty()) {
      problem = fileName + ":" + std::to_string(number) + ": " + bad;
      return false;
    }
    // Taken from the raw line, so failure messages show the quotes and any trailing comment that
    // splitWords removed.
    c.text = engine::text::trim(line);
    out.commands.push_back(std::move(c));
  }
  return true;
}

}  // namespace app::script
