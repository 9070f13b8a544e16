#include "app/script/script_runner.h"

#include <cstdio>
#include <optional>
#include <variant>

#include "engine/core/failure.h"
#include "engine/core/text.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/operation_call.h"
#include "engine/services/advertising.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"

namespace app::script {

namespace {
// Frame times do not add up exactly; a wait ends within this of its target.
constexpr double kTimeSlack = 1e-7;

float number(const std::string& s) { return engine::text::parseFloat(s).value_or(0); }

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// The saved value under a key as "int 5", "float 1.5", "string \"x\"" or "nothing". The
// store reads a key of another type as the fallback, so two fallbacks tell the type.
std::string savedValue(const std::string& key) {
  // Asked quietly: reading a key as the wrong kind would warn.
  const std::optional<engine::PrefsValue> v = engine::Prefs::value(key);
  if (!v) return "nothing";
  if (const int* i = std::get_if<int>(&*v)) return "int " + engine::text::fromInt(*i);
  if (const float* f = std::get_if<float>(&*v)) return "float " + engine::text::fromFloat(*f);
  return "string " + quote(std::get<std::string>(*v));
}

std::string expectedValue(const std::string& type, const std::string& value) {
  if (type == "int") return "int " + engine::text::fromInt(*engine::text::parseInt(value));
  if (type == "float") return "float " + engine::text::fromFloat(*engine::text::parseFloat(value));
  return "string " + quote(value);
}
}  // namespace

ScriptRunner::ScriptRunner(engine::World& world, Script script, std::string fileName, bool window)
    : world_(world),
      script_(std::move(script)),
      file_(std::move(fileName)),
      window_(window),
      log_(std::make_unique<engine::LogCapture>()) {}

void ScriptRunner::quitEarly() {
  if (finished()) return;
  const Command& c = script_.commands[next_];
  fail(c, "the game quit before this command ran");
}

void ScriptRunner::fail(const Command& c, const std::string& found) {
  failures_.push_back(file_ + ":" + std::to_string(c.line) + ": " + c.text + ": " + found);
}

engine::GameObject* ScriptRunner::object(const Command& c, const std::string& path) {
  engine::GameObject* o = world_.find(path);
  if (!o) fail(c, "no object at " + quote(path));
  return o;
}

bool ScriptRunner::step() {
  // A key goes down for exactly the one frame ticked after the command.
  for (const std::string& k : keysToRelease_) world_.input().releaseKey(k);
  keysToRelease_.clear();
  while (next_ < script_.commands.size()) {
    const Command& c = script_.commands[next_];
    const std::string& verb = c.words[0];
    if (verb == "frames" || verb == "wait") {
      if (!waiting_) {
        waiting_ = true;
        framesLeft_ = verb == "frames" ? *engine::text::parseInt(c.words[1]) : 0;
        until_ = world_.time().unscaledTime + std::strtod(c.words[1].c_str(), nullptr);
      }
      bool more = verb == "frames" ? framesLeft_-- > 0 : world_.time().unscaledTime < until_ - kTimeSlack;
      if (more) return true;
      waiting_ = false;
      ++next_;
      continue;
    }
    ++next_;
    run(c);
    // A screenshot is of the world as the line finds it: the frame is drawn before the
    // commands after it run.
    if (verb == "screenshot" && window_) {
      shotsDue_.push_back(next_ - 1);
      return true;
    }
    if (verb == "key") return true;
  }
  return false;
}

void ScriptRunner::run(const Command& c) {
  const auto& w = c.words;
  const std::string& verb = w[0];
  if (verb == "load") {
    // A scene whose file is bad is the world's business: it logs one error (a script may
    // expect it) and the scene stays empty, which the expectations that follow will show.
    if (!world_.hasScene(w[1])) return fail(c, "no scene " + quote(w[1]));
    world_.loadScene(w[1]);
  } else if (verb == "prefs") {
    prefs(c);
  } else if (verb == "expect") {
    expect(c);
  } else if (verb == "ads") {
    engine::Advertising::setHeadlessOutcome(w[1] == "watch"  ? engine::AdOutcome::Watch
                                            : w[1] == "skip" ? engine::AdOutcome::Skip
                                                             : engine::AdOutcome::Fail);
  } else if (verb == "press") {
    engine::GameObject* o = object(c, w[1]);
    if (!o) return;
    auto* button = o->getComponent<engine::ui::Button>();
    if (!button) return fail(c, "no Button on " + quote(w[1]));
    if (!button->click()) fail(c, "the button did not click (not interactable or not active)");
  } else if (verb == "type") {
    engine::GameObject* o = object(c, w[1]);
    if (!o) return;
    auto* field = o->getComponent<engine::ui::InputField>();
    if (!field) return fail(c, "no InputField on " + quote(w[1]));
    // As a player would: focus, replace the text, press enter.
    field->focus();
    if (!field->focused()) return fail(c, "the input field took no focus (not interactable or not active)");
    field->setText(w[2]);
    field->submit();
  } else if (verb == "call") {
    engine::GameObject* o = object(c, w[1]);
    if (!o) return;
    try {
      engine::scene::callOperation(*o, w[2], w[3], std::vector<std::string>(w.begin() + 4, w.end()));
    } catch (const std::exception& e) {
      fail(c, e.what());
    }
  } else if (verb == "axis") {
    world_.input().setAxis(w[1], number(w[2]));
  } else if (verb == "key") {
    world_.input().pressKey(w[1]);
    keysToRelease_.push_back(w[1]);
  } else if (verb == "move") {
    // Bodies and controllers follow the transform in their own rooms.
    if (engine::GameObject* o = object(c, w[1]))
      o->transform().setPosition({number(w[2]), number(w[3]), number(w[4])});
  } else if (verb == "screenshot") {
    // Queued by step(): the frame is written once it has been drawn.
    if (!window_) fail(c, "a screenshot needs a window (run without --headless)");
  }
}

void ScriptRunner::writeScreenshots(const std::function<bool(const std::string&)>& write) {
  std::vector<size_t> due;
  due.swap(shotsDue_);
  for (size_t i : due) {
    const Command& c = script_.commands[i];
    if (!write(c.words[1])) fail(c, "the frame could not be written to " + quote(c.words[1]));
  }
}

void ScriptRunner::prefs(const Command& c) {
  using engine::Prefs;
  const auto& w = c.words;
  const std::string& sub = w[1];
  if (sub == "flush") {
    if (!Prefs::flush()) fail(c, "the saved settings could not be written");
  } else if (sub == "absent") {
    if (Prefs::hasKey(w[2])) fail(c, "found " + savedValue(w[2]));
  } else if (sub == "set") {
    if (w[3] == "int") Prefs::setInt(w[2], *engine::text::parseInt(w[4]));
    else if (w[3] == "float") Prefs::setFloat(w[2], *engine::text::parseFloat(w[4]));
    else Prefs::setString(w[2], w[4]);
  } else {
    std::string want = expectedValue(w[3], w[4]), found = savedValue(w[2]);
    if (want != found) fail(c, "found " + found);
  }
}

void ScriptRunner::expect(const Command& c) {
  const auto& w = c.words;
  const std::string& sub = w[1];
  if (sub == "log") {
    if (!log_->contains(w[2])) fail(c, "no such line was logged");
  } else if (sub == "nolog") {
    if (log_->contains(w[2])) fail(c, "the line was logged");
  } else if (sub == "count") {
    size_t n = world_.findAllWithTag(w[2]).size();
    if (n != static_cast<size_t>(*engine::text::parseInt(w[3]))) fail(c, "found " + std::to_string(n));
  } else if (engine::GameObject* o = object(c, w[2])) {
    if (sub == "text") {
      // A label, or else the text in an input field.
      const std::string* text = nullptr;
      if (auto* label = o->getComponent<engine::ui::Text>()) text = &label->text;
      else if (auto* field = o->getComponent<engine::ui::InputField>()) text = &field->text;
      if (!text) return fail(c, "no Text or InputField on " + quote(w[2]));
      if (*text != w[3]) fail(c, "found " + quote(*text));
    } else if (sub == "active") {
      bool want = w[3] == "true";
      if (o->activeInHierarchy() != want) fail(c, std::string("found ") + (want ? "false" : "true"));
    } else if (sub == "near") {
      engine::Vec3 at = o->transform().position();
      engine::Vec3 want{number(w[3]), number(w[4]), number(w[5])};
      // Written so that a NaN anywhere (a position gone bad) fails: NaN compares false.
      if (!(engine::distance(at, want) <= number(w[6]))) fail(c, "found " + engine::text::fromVec3(at));
    }
  }
}

}  // namespace app::script
