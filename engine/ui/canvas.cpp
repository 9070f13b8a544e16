/*
 * Finds the canvases to draw and combines the groups that affect a widget. Both canvas lists come
 * from one walk down the scene and then keep a single mode; only the screen list is sorted. The
 * group queries go the other way, from an object up through its parents, and work the result out
 * afresh on each call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/pointer_input.h"

namespace engine::ui {

Vec2 Canvas::size() const {
  if (inWorld()) return referenceResolution;
  if (auto* pointer = world().findSystem<PointerInput>()) return pointer->canvasSize();
  return referenceResolution;
}

namespace {
// Every active, enabled root canvas in scene order.
std::vector<Canvas*> rootCanvases(const World& world) {
  std::vector<Canvas*> out;
  for (GameObject* root : world.roots()) {
    if (!root->activeInHierarchy()) continue;
    // A canvas may sit below plain scene objects; the first one down each branch is a root.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy()) continue;
      if (Canvas* c = o->getComponent<Canvas>()) {
        if (c->enabled()) out.push_back(c);
        // The walk stops at a canvas even when it is disabled, so canvases nested below it are not
        // listed, whatever their mode.
        continue;
      }
      // Pushed in reverse because the stack pops its last entry first: children A, B go on as B,
      // A, and A's whole branch is visited before B.
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
  }
  return out;
}
}  // namespace

std::vector<Canvas*> canvasesInDrawOrder(const World& world) {
  std::vector<Canvas*> out = rootCanvases(world);
  std::erase_if(out, [](Canvas* c) { return c->inWorld(); });
  // The sort must be stable to keep scene order among equals: canvases P, Q, R with orders 1, 0, 1
  // come out as Q, P, R.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

std::vector<Canvas*> worldCanvases(const World& world) {
  std::vector<Canvas*> out = rootCanvases(world);
  std::erase_if(out, [](Canvas* c) { return !c->inWorld(); });
  return out;
}

namespace {
template <class F>
bool allGroups(const GameObject& object, F&& test) {
  // Disabled groups are skipped, and the first enabled group that fails the test settles the
  // answer; with no groups it is true.
  for (const GameObject* o = &object; o; o = o->parent())
    for (CanvasGroup* g : o->getComponents<CanvasGroup>())
      if (g->enabled() && !test(*g)) return false;
  return true;
}
}  // namespace

float groupAlpha(const GameObject& object) {
  // Starting at 1 leaves an object without groups at full opacity. Enabled groups of 0.5 on the
  // object and 0.5 on its parent give 0.25; the product is not clamped.
  float a = 1;
  for (const GameObject* o = &object; o; o = o->parent())
    for (CanvasGroup* g : o->getComponents<CanvasGroup>())
      if (g->enabled()) a *= g->alpha;
  return a;
}

bool groupsInteractable(const GameObject& object) {
  return allGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool groupsBlockRaycasts(const GameObject& object) {
  return allGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace engine::ui

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::ui::Canvas, "Canvas") {
  f.field("sortOrder", c.sortOrder);
  f.field("referenceResolution", c.referenceResolution);
  f.field("renderMode", c.renderMode, {"Screen", "World"});
  f.field("facing", c.facing, {"Camera", "Object"});
  f.field("worldSize", c.worldSize);
}

RODADUA_COMPONENT(engine::ui::CanvasGroup, "CanvasGroup") {
  f.field("alpha", c.alpha);
  f.field("interactable", c.interactable);
  f.field("blocksRaycasts", c.blocksRaycasts);
}
