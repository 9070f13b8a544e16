#include "app/input/input_router.h"

#include <SDL2/SDL.h>

#include <string>

#include "app/input/key_names.h"
#include "engine/core/input.h"

namespace app::input {
namespace {

// Touch ids share the pointer space with the mouse (id 0): fingers start at 1.
int64_t touchPointer(SDL_FingerID finger) { return 1 + static_cast<int64_t>(finger); }

// Pad buttons stand for the keys a rider would use: the south button brakes, the right
// shoulder boosts, the north and west buttons shift gears by hand. Others mean nothing yet.
std::string padKeyName(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "space";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "left shift";
    case SDL_CONTROLLER_BUTTON_Y: return "page up";
    case SDL_CONTROLLER_BUTTON_X: return "page down";
    default: return "";
  }
}

}  // namespace

InputRouter::InputRouter() = default;

InputRouter::~InputRouter() {
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
}

void InputRouter::openController(int index) {
  if (!SDL_IsGameController(index)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(index);
  if (!pad) return;
  int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  controllers_[id] = pad;
}

void InputRouter::readSticks() {
  float lx = 0, ly = 0, rx = 0;
  for (auto& [id, p] : controllers_) {
    auto* pad = static_cast<SDL_GameController*>(p);
    auto take = [](float& into, float v) {
      if (std::abs(v) > std::abs(into)) into = v;
    };
    take(lx, stickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)));
    // SDL's stick y grows downward; the game's "Vertical" is up positive.
    take(ly, -stickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)));
    take(rx, stickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX)));
  }
  keys_.setStick(lx, ly, rx);
}

void InputRouter::pointer(PointerPhase phase, int64_t id, float wx, float wy) {
  engine::Vec2 c = mapping_.toCanvas(wx, wy);
  if (phase == PointerPhase::Down) {
    if (pointerToUi_.count(id)) return;  // a second down without an up: keep the first
    bool ui = sink_ && sink_(PointerPhase::Down, id, c);
    pointerToUi_[id] = ui;
    if (!ui && LookArea::contains(c, mapping_.canvasSize())) look_.begin(id, c);
    return;
  }
  auto it = pointerToUi_.find(id);
  if (it == pointerToUi_.end()) return;  // a mouse move with no button held
  // The interface hears every phase of a pointer it saw go down, taken or not, so its
  // press state always ends; the look area only moves with pointers nothing took.
  if (sink_) sink_(phase, id, c);
  if (!it->second && phase == PointerPhase::Move) look_.move(id, c);
  if (phase == PointerPhase::Up) {
    look_.end(id);
    pointerToUi_.erase(it);
  }
}

Command InputRouter::handle(const SDL_Event& e, engine::Input& input) {
  switch (e.type) {
    case SDL_QUIT: return Command::Quit;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: releaseAll(input); return Command::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: return Command::FocusGained;
        case SDL_WINDOWEVENT_SIZE_CHANGED: return Command::Resized;
        case SDL_WINDOWEVENT_CLOSE: return Command::Quit;
        default: return Command::None;
      }
    case SDL_KEYDOWN: {
      std::string name = keyName(e.key.keysym.sym);
      keys_.setKey(axisKeyFor(name), true);
      if (e.key.repeat) return Command::None;
      if (e.key.keysym.sym == SDLK_F11) return Command::ToggleFullscreen;
      if (e.key.keysym.sym == SDLK_ESCAPE) return Command::Escape;
      if (!name.empty()) {
        if (key_) key_(name);
        input.pressKey(name);
        heldNames_[name] = true;
      }
      // M mutes unless a text field is taking the letters.
      if (e.key.keysym.sym == SDLK_m && !SDL_IsTextInputActive()) return Command::ToggleMute;
      return Command::None;
    }
    case SDL_KEYUP: {
      std::string name = keyName(e.key.keysym.sym);
      keys_.setKey(axisKeyFor(name), false);
      if (!name.empty()) {
        input.releaseKey(name);
        heldNames_.erase(name);
      }
      return Command::None;
    }
    case SDL_TEXTINPUT:
      if (text_) text_(e.text.text);
      return Command::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as synthetic mouse events; the finger events carry them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Command::None;
      pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, 0,
              static_cast<float>(e.button.x) * pixelRatio_, static_cast<float>(e.button.y) * pixelRatio_);
      return Command::None;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return Command::None;
      pointer(PointerPhase::Move, 0, static_cast<float>(e.motion.x) * pixelRatio_,
              static_cast<float>(e.motion.y) * pixelRatio_);
      return Command::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      PointerPhase phase = e.type == SDL_FINGERDOWN   ? PointerPhase::Down
                           : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                    : PointerPhase::Move;
      engine::Vec2 size = mapping_.windowSize();
      pointer(phase, touchPointer(e.tfinger.fingerId), e.tfinger.x * size.x, e.tfinger.y * size.y);
      return Command::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      std::string name = padKeyName(e.cbutton.button);
      if (name.empty()) return Command::None;
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        if (heldNames_.count(name)) return Command::None;
        input.pressKey(name);
        heldNames_[name] = true;
      } else if (heldNames_.erase(name)) {
        input.releaseKey(name);
      }
      return Command::None;
    }
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); return Command::None;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = controllers_.find(e.cdevice.which);
      if (it != controllers_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        controllers_.erase(it);
      }
      return Command::None;
    }
    default: return Command::None;
  }
}

void InputRouter::applyAxes(engine::Input& input, float frameSeconds) {
  readSticks();
  keys_.apply(input, look_.takeLookX(frameSeconds));
}

void InputRouter::releaseAll(engine::Input& input) {
  keys_.releaseAll();
  for (auto& [name, held] : heldNames_) input.releaseKey(name);
  heldNames_.clear();
  // The releases of these pointers will never arrive: cancel them, so nothing clicks.
  for (auto& [id, ui] : pointerToUi_) {
    if (sink_) sink_(PointerPhase::Cancel, id, {});
    look_.end(id);
  }
  pointerToUi_.clear();
}

}  // namespace app::input
