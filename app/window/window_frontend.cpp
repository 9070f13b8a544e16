// The window loop: events, one world tick, drawing, pacing. Drawing only reads the world.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/audio/audio_output.h"
#include "app/audio/audio_sync.h"
#include "app/frontend.h"
#include "app/input/input_router.h"
#include "app/render/draw_list.h"
#include "app/render/font.h"
#include "app/render/particle_field.h"
#include "app/render/scene_renderer.h"
#include "app/render/ui_batch.h"
#include "app/render/ui_renderer.h"
#include "app/window/frame_pacer.h"
#include "app/window/gl_window.h"
#include "app/window/interface_link.h"
#include "app/window/overlay.h"
#include "app/window/screenshot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace app {
namespace {

// SDL's subsystems for the length of one runWindow call.
struct SdlSession {
  bool ok = false;
  SdlSession() {
    // Keeps a full-screen window up when focus moves elsewhere. The hints are set before SDL_Init
    // so that they hold from the start.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A mouse click must reach the interface as one pointer, not also as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    if (!ok) engine::log::error(std::string("No window: ") + SDL_GetError());
  }
  // Declared first in runWindow, the session is destroyed last, after the window and everything
  // drawn with it.
  ~SdlSession() {
    if (ok) SDL_Quit();
  }
};

// The counter's origin is arbitrary, so only differences between two readings mean anything.
double secondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// The environment is checked first, so without a display server SDL is not started at all. The
// video subsystem is then opened just to count displays and closed again, which balances SDL's
// reference count.
bool displayAvailable() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  bool any = SDL_GetNumVideoDisplays() > 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return any;
}

// Returns -1 when SDL, the window or the renderers cannot start, 1 when the final screenshot
// cannot be written, and 0 otherwise. The renderers are declared after the window, so they are
// destroyed while its context still exists.
int runWindow(engine::World& world, const WindowOptions& options, std::function<bool()> everyFrame) {
  SdlSession sdl;
  if (!sdl.ok) return -1;
  window::GlWindow win;
  if (!win.open("Roda Dua", std::max(options.width, 320), std::max(options.height, 180),
                options.fullscreen, false))
    return -1;

  const bool screenshot = !options.screenshotPath.empty();
  // A screenshot run neither sleeps between frames nor pauses on lost focus.
  const bool unpaced = screenshot || options.unpaced;
  // A screenshot needs at least one frame, so 0 becomes 1; in other runs 0 means no limit.
  const int frameLimit = screenshot ? std::max(options.frames, 1) : options.frames;
  render::SceneRenderer scene;
  render::UiBatch batch;
  if (!scene.ready() || !batch.ready()) return -1;
  render::Font font;
  font.load(render::kDefaultFontPath);
  window::Overlay overlay;
  render::UiRenderer widgets;
  render::ParticleField particles;
  audio::AudioSync soundSync;
  audio::AudioOutput sound;
  input::InputRouter router;
  window::FramePacer pacer;
  std::vector<render::DrawItem> items;
  int width = 0, height = 0;
  auto resize = [&] {
    win.drawableSize(width, height);
    int pw = 0, ph = 0;
    SDL_GetWindowSize(win.handle(), &pw, &ph);
    // A 1600 pixel drawable in an 800 unit wide window gives 2; a zero window width falls back to
    // 1.
    router.setPixelRatio(pw > 0 ? static_cast<float>(width) / pw : 1);
    router.mapping().resize(width, height);
  };
  resize();
  window::linkInterface(router, world);
  // SDL starts with text input on; it stays off until a field is focused (and M mutes).
  SDL_StopTextInput();

  bool paused = false, quit = false, confirmQuit = false;
  int exitCode = 0;
  double last = secondsNow();
  for (int frame = 0; !quit; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (confirmQuit && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                          e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP)) {
        // The question takes every press: nothing under it is touched.
        if (e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP) {
          // Mouse positions come in window units and finger positions as fractions from 0 to 1.
          // With a ratio of 2 and a 1600 pixel width, a click at x 400 and a finger at 0.5 both
          // become 800.
          engine::Vec2 at = e.type == SDL_MOUSEBUTTONUP
                                ? engine::Vec2{static_cast<float>(e.button.x) * router.pixelRatio(),
                                               static_cast<float>(e.button.y) * router.pixelRatio()}
                                : engine::Vec2{e.tfinger.x * static_cast<float>(width),
                                               e.tfinger.y * static_cast<float>(height)};
          // confirmQuit holds the real state and the overlay's copy is refreshed just before
          // drawing. An Escape and a press polled in the same frame would find the copy still
          // false, and answerAt would return None.
          overlay.setAskingToQuit(true);
          switch (overlay.answerAt(at, router.mapping())) {
            case window::QuitAnswer::Leave: quit = true; break;
            case window::QuitAnswer::Stay: confirmQuit = false; break;
            case window::QuitAnswer::None: break;
          }
        }
        continue;
      }
      switch (router.handle(e, world.input())) {
        case input::Command::Quit: quit = true; break;
        case input::Command::ToggleFullscreen: win.toggleFullscreen(); break;
        case input::Command::ToggleMute:
          sound.toggleMute();
          overlay.note(sound.muted() ? "Suara mati" : "Suara hidup", secondsNow());
          break;
        case input::Command::Escape:
          // The first Escape asks, the second leaves (the phone's back button twice).
          if (confirmQuit) quit = true;
          confirmQuit = true;
          break;
        case input::Command::FocusLost:
          if (!paused && !unpaced) {
            paused = true;
            world.notifyPause(true);
          }
          break;
        case input::Command::FocusGained:
          if (paused) {
            paused = false;
            world.notifyPause(false);
            // The clock restarts here, so the time spent paused is not passed to the next tick.
            last = secondsNow();
          }
          break;
        case input::Command::Resized: resize(); break;
        case input::Command::None: break;
      }
      // Any key but Escape withdraws the question. The router has already handled that key, so its
      // own command has taken effect too.
      if (confirmQuit && e.type == SDL_KEYDOWN && e.key.keysym.sym != SDLK_ESCAPE) confirmQuit = false;
    }
    if (quit) {
      world.requestQuit();
      break;
    }
    if (paused && options.frameTime <= 0) {
      // In the background like a phone app: no ticks, no drawing, little CPU. Runs with a
      // fixed frame time (scripts) go on, so a lost focus cannot stall them.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }

    double now = secondsNow();
    // A fixed frame time ignores the clock. Otherwise a long stall is cut short: after 2 seconds
    // without a frame the world advances by 0.25.
    double dt = options.frameTime > 0 ? options.frameTime : std::clamp(now - last, 0.0, 0.25);
    last = now;
    router.applyAxes(world.input(), static_cast<float>(dt));
    window::updateInterface(router, world);
    // Runs before the tick; returning false ends the run without ticking or drawing this frame.
    if (everyFrame && !everyFrame()) break;
    world.tick(dt);
    if (world.quitRequested()) break;

    // Found after the tick and before the sound, which is placed relative to the view's position.
    render::ViewSetup view = render::findView(world);
    sound.withMixer([&](audio::Mixer& m) { soundSync.update(world, m, sound.clips(), view.position); });
    render::gatherShapes(world, items);
    particles.update(world);
    particles.append(items);
    scene.draw(view, items, width, height);
    overlay.setAskingToQuit(confirmQuit);
    batch.begin(width, height);
    widgets.draw(world, view, batch, font, router.mapping(), world.time().unscaledTime);
    // Drawn after the widgets so it lies over them. It takes secondsNow() because notes are
    // stamped with that clock, not with the world's time.
    if (font.loaded()) overlay.draw(batch, font, router.mapping(), secondsNow());
    batch.end();
    // Frames are read before the swap, since the back buffer's contents are undefined after it.
    if (options.afterDraw)
      options.afterDraw([&](const std::string& path) {
        return window::writePng(path, window::readFramebuffer(width, height));
      });
    // frame counts from 0, so a limit of 3 ends the loop after frame 2.
    if (frameLimit > 0 && frame + 1 >= frameLimit) {
      if (screenshot && !window::writePng(options.screenshotPath, window::readFramebuffer(width, height)))
        exitCode = 1;
      win.swap();
      break;
    }
    win.swap();
    double wait = pacer.waitAfterFrame(secondsNow(), world.time().targetFrameRate);
    // The cast drops fractions of a millisecond: 0.0109 sleeps 10 ms. The pacer's schedule
    // advances by whole periods, so the next wait makes up the difference.
    if (wait > 0 && !unpaced) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  // World::notifyQuit is the caller's: the runner sends it once after every kind of run,
  // with or without a window, so settings are written exactly once.
  return exitCode;
}

}  // namespace app
