#pragma once
// Checking a scene's interface on the screens a player has: a 16:9 window (1280x720), a 20:9
// phone (2400x1080) and a 4:3 tablet (1024x768), each mapped to canvas space as the front end
// maps it. Collects what a finger can hit and the readouts a player must see, and reports
// every pair that overlaps and everything that hangs off the screen.
#include <cmath>
#include <string>
#include <vector>

#include "app/input/canvas_mapping.h"
#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget.h"

namespace layout_test {

struct Screen {
  const char* name;
  int width, height;
};
inline const Screen kScreens[] = {{"16:9", 1280, 720}, {"20:9", 2400, 1080}, {"4:3", 1024, 768}};

inline std::string screenName(const Screen& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The canvas size the front end lays the interface out on for a window of this size.
inline engine::Vec2 canvasFor(const Screen& s) { return app::input::CanvasMapping(s.width, s.height).canvasSize(); }

struct Item {
  std::string path;
  engine::ui::Rect rect;
  const engine::GameObject* object;
};

inline bool interactive(const engine::GameObject& o) {
  if (const auto* s = o.getComponent<engine::ui::Slider>()) return s->interactable;
  return o.getComponent<engine::ui::Button>() || o.getComponent<engine::ui::InputField>() ||
         o.getComponent<engine::ui::Joystick>();
}

inline void collect(const engine::GameObject& o, std::vector<Item>& out) {
  if (!o.activeInHierarchy()) return;
  if (interactive(o)) out.push_back({o.path(), engine::ui::canvasRect(o), &o});
  for (const engine::GameObject* child : o.children()) collect(*child, out);
}

inline bool overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

inline std::string show(const std::string& path, const engine::ui::Rect& r) {
  auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return path + " [" + n(r.min.x) + "," + n(r.min.y) + " .. " + n(r.max.x) + "," + n(r.max.y) + "]";
}

// Every control on the screen canvases and every active readout named in `readouts`: pairs
// that overlap (a panel and what lies on it excepted) and items off the canvas.
inline std::vector<std::string> clashes(const engine::World& world, engine::Vec2 canvas, const std::string& when,
                                        const std::vector<std::string>& readouts = {}) {
  std::vector<Item> items;
  for (const engine::ui::Canvas* c : engine::ui::canvasesInDrawOrder(world)) collect(c->gameObject(), items);
  for (const std::string& path : readouts)
    if (const engine::GameObject* o = world.find(path); o && o->activeInHierarchy())
      items.push_back({path, engine::ui::canvasRect(*o), o});
  std::vector<std::string> out;
  if (items.empty()) out.push_back(when + ": nothing to check");
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& a = items[i];
    if (a.rect.min.x < 0 || a.rect.min.y < 0 || a.rect.max.x > canvas.x || a.rect.max.y > canvas.y)
      out.push_back(when + ": off screen: " + show(a.path, a.rect));
    for (size_t j = i + 1; j < items.size(); ++j) {
      const Item& b = items[j];
      if (a.object->isChildOf(*b.object) || b.object->isChildOf(*a.object)) continue;
      if (overlap(a.rect, b.rect)) out.push_back(when + ": " + show(a.path, a.rect) + " overlaps " + show(b.path, b.rect));
    }
  }
  return out;
}

// Where the shapes under `root` (the root too) appear on the canvas through `camera`: the
// canvas rectangle around the corners of their boxes, as the front end's symmetric frustum
// of the camera's vertical field of view draws them. Corners behind the camera are left out.
inline engine::ui::Rect onCanvas(const engine::GameObject& root, const engine::Camera& camera, engine::Vec2 canvas) {
  const float halfHeight = std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad);
  const float aspect = canvas.x / canvas.y;
  const engine::Vec3 eye = camera.transform().position();
  const engine::Quat toCamera = camera.transform().rotation().inverse();
  engine::ui::Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  auto add = [&](const engine::GameObject& o) {
    if (!o.activeInHierarchy() || !o.shape) return;
    const engine::Vec3 h = o.shape->size * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vec3 local{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z};
      const engine::Vec3 p = toCamera * (o.transform().transformPoint(local) - eye);
      if (p.z <= 0) continue;
      const engine::Vec2 at{(p.x / (p.z * halfHeight * aspect) + 1) * 0.5f * canvas.x,
                            (p.y / (p.z * halfHeight) + 1) * 0.5f * canvas.y};
      r.min = {std::min(r.min.x, at.x), std::min(r.min.y, at.y)};
      r.max = {std::max(r.max.x, at.x), std::max(r.max.y, at.y)};
    }
  };
  std::vector<const engine::GameObject*> open{&root};
  while (!open.empty()) {
    const engine::GameObject* o = open.back();
    open.pop_back();
    add(*o);
    for (const engine::GameObject* child : o->children()) open.push_back(child);
  }
  return r;
}

// Each shown readout among `paths` that covers the motorbike's rectangle, as a line naming
// both. A readout missing from the scene is one line too: it cannot be checked.
inline std::vector<std::string> readoutsOverTheBike(const engine::World& world, const std::vector<std::string>& paths,
                                                    const engine::ui::Rect& bike, const std::string& when) {
  std::vector<std::string> out;
  for (const std::string& path : paths) {
    const engine::GameObject* o = world.find(path);
    if (!o) {
      out.push_back(when + ": no readout " + path);
    } else if (o->activeInHierarchy()) {
      if (const engine::ui::Rect r = engine::ui::canvasRect(*o); overlap(r, bike))
        out.push_back(when + ": " + show(path, r) + " covers the motorbike " + show("", bike));
    }
  }
  return out;
}

}  // namespace layout_test
