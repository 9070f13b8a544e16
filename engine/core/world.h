#pragma once
// The world: the objects of the current scene and its templates, the frame loop, the
// clocks, the random source, input, timed actions and the engine systems (physics,
// navigation, tweens) that plug into the loop.
//
// The order of one frame (tick):
//   1. completions posted from outside (web responses, advertisement callbacks);
//   2. the physics steps that fall due at the fixed step, each: every enabled component's
//      physics-step handler, then each system's fixedStep (the physics world step and the
//      trigger and collision callbacks it collected);
//   3. start handlers of components that have not started yet;
//   4. every enabled component's per-frame handler in creation order, then each system's
//      afterUpdate (navigation agents move their objects);
//   5. timed actions whose wait has ended, in the order they were scheduled;
//   6. each system's advance (tweens, once, in creation order);
//   7. end-of-frame waits resume; then every removal requested during the frame takes
//      effect; then a scene change requested during the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/failure.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace engine {

class World;

// An engine service living as long as the current scene; created on first use.
class System {
 public:
  explicit System(World& world) : world_(world) {}
  virtual ~System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // Step 2, once per physics step, after the components' physics-step handlers.
  virtual void fixedStep(float dt) { (void)dt; }
  // Step 4, after the per-frame handlers.
  virtual void afterUpdate(float dt) { (void)dt; }
  // Step 6.
  virtual void advance(float dt) { (void)dt; }
  // An object is about to be freed (its components already had onDestroy).
  virtual void objectRemoved(GameObject& object) { (void)object; }

 protected:
  World& world_;
};

namespace detail {
// Each kind of system, and each kind of component looked for with findComponent(s), has a
// small number of its own in its family, handed out on first use, so a world finds it by
// index: it is asked for them many times a frame.
enum class SlotFamily { System, ComponentKind };
size_t nextSlot(SlotFamily family);
template <SlotFamily Family, class T>
size_t slotOf() {
  static const size_t slot = nextSlot(Family);
  return slot;
}
}  // namespace detail

enum class AppEvent { Pause, Resume, Quit };

// A spawn the world refused because the scene is full (a template that keeps spawning
// copies of itself, say). Like any failure it stops the handler that asked; the world has
// already said so in one error line, so the handler guards keep quiet about it.
class SpawnRefused : public ReportedFailure {
 public:
  using ReportedFailure::ReportedFailure;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Scheduler& scheduler() { return scheduler_; }

  // --- objects ---
  // The most objects one scene holds at once, templates not counted. The workshop holds a
  // few hundred and a long day of play a few thousand; past this a scene is running away
  // (each object costs memory and a share of every frame), and spawning more is refused
  // with SpawnRefused, said once per scene in the log.
  static constexpr size_t kMaxSceneObjects = 20'000;
  // Spawns made by creation handlers of objects spawned by creation handlers, and so on,
  // are refused past this depth: a template that spawns itself when created would
  // otherwise recurse until the stack runs out.
  static constexpr int kMaxSpawnNesting = 64;
  // Objects of the scene (not templates), alive or waiting for removal at the end of the frame.
  size_t sceneObjectCount() const { return sceneObjects_; }

  // A new object (a child when `parent` is given). Under a template parent it is part of
  // the template.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // The root of a new template: kept out of the scene, found with findTemplate.
  GameObject& createTemplate(std::string name);
  GameObject* findTemplate(std::string_view name) const;
  // A deep copy of `original` (children and components), creation handlers run at once.
  // Throws SpawnRefused when the copy would take the scene past kMaxSceneObjects.
  GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr);
  // As above, keeping the original's local pose (under `parent` when given).
  GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Requests removal of an object and its children at the end of this frame, or after
  // `delay` seconds of scaled time. A second request changes nothing.
  void destroy(GameObject& object, double delay = 0);
  void destroy(Component& component);

  // Active objects with this tag, in creation order.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // An active or inactive scene object by path of names from a root: "Canvas/MoneyText".
  GameObject* find(std::string_view path) const;
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  // The first component of this type on an active object, in creation order.
  template <class T>
  T* findComponent() const {
    for (Component* c : componentsOfKind<T>())
      if (!c->removed_ && c->gameObject().activeInHierarchy()) return memberAs<T>(c);
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents() const {
    std::vector<T*> out;
    for (Component* c : componentsOfKind<T>())
      if (!c->removed_ && c->gameObject().activeInHierarchy()) out.push_back(memberAs<T>(c));
    return out;
  }

  // While a batch is open, new objects wait with their creation handlers until it closes;
  // the handlers then run in creation order. Scene loading and spawning use this so a
  // component's creation handler can see the whole hierarchy.
  void beginBatch();
  void endBatch();

  // --- the frame ---
  void tick(double frameSeconds);
  void runFrames(int frames, double frameSeconds);
  // Runs whole frames until at least `seconds` of unscaled time have passed.
  void runSeconds(double seconds, double frameSeconds);
  bool inFrame() const { return inFrame_; }
  // Runs `completion` at the start of the next frame (step 1).
  void post(std::function<void()> completion);

  // --- scenes ---
  using SceneBuilder = std::function<void(World&)>;
  void registerScene(const std::string& name, SceneBuilder builder);
  bool hasScene(std::string_view name) const;
  // Loads a scene by name: during a frame at its end, otherwise at once. Nothing of the
  // previous scene survives. An unknown name is logged and changes nothing.
  // The name is taken by value: the caller's string often lives in the scene being
  // cleared (a designer field of the button's own component).
  void loadScene(std::string name);
  const std::string& sceneName() const { return sceneName_; }
  // Removes every object, template, timed action and system at once.
  void clearScene();

  // --- the application ---
  void notifyPause(bool paused);
  void notifyQuit();
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Called after the components on pause, resume and quit (the saved settings write out).
  void addAppListener(std::function<void(AppEvent)> listener);
  // Called at the very end of every frame, after a scene change the frame made. Unlike the
  // systems, these belong to the program, not to the scene, and survive scene changes.
  void addFrameListener(std::function<void()> listener);

  // --- systems ---
  template <class T>
  T& system() {
    const size_t slot = detail::slotOf<detail::SlotFamily::System, T>();
    if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<T&>(*systemSlots_[slot]);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
    systemSlots_[slot] = s.get();
    systems_.push_back(std::move(s));
    return ref;
  }
  template <class T>
  T* findSystem() const {
    const size_t slot = detail::slotOf<detail::SlotFamily::System, T>();
    return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
  }

  // Runs one handler of a component; a failure is logged as "Type.Handler: what".
  template <class F>
  void guard(Component& c, const char* handler, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      if (needsReport(e)) logFailure(c, handler, e.what());
    }
  }
  // Calls a handler on every live component of an object (trigger and collision messages).
  template <class F>
  void sendToObject(GameObject& object, const char* handler, F&& f) {
    if (!object.activeInHierarchy()) return;
    for (size_t i = 0; i < object.components_.size(); ++i) {
      Component* c = object.components_[i].get();
      if (!c->removed_ && c->awoken_) guard(*c, handler, [&] { f(*c); });
      if (!object.activeInHierarchy()) return;
    }
  }

 private:
  friend class GameObject;
  friend class Component;
  void logFailure(Component& c, const char* handler, const char* what);
  void guardSystem(System& s, const std::function<void(System&)>& step);
  void registerObject(GameObject& o);
  void registerComponent(Component& c);
  void wake(GameObject& o);
  void wakeComponent(Component& c);
  // A component waiting to start (awake and active again, or enabled) joins the next
  // frame's start handlers.
  void mayStart(Component& c);
  void tagChanged(GameObject& o, const std::string& oldTag);
  void markForRemoval(GameObject& o);
  void sweepRemovals();
  void freeObject(GameObject& o);
  void performSceneLoad(const std::string& name);
  GameObject& cloneTree(const GameObject& original, GameObject* parent, detail::CloneMap& map,
                        std::vector<std::pair<const GameObject*, GameObject*>>& pairs);
  void fixedStep();
  [[noreturn]] void refuseSpawn(bool& reported, const std::string& line, const std::string& why);

  Time time_;
  Random random_;
  Input input_;
  Scheduler scheduler_{time_};
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order, scene and templates
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> templates_;
  std::vector<Component*> components_;  // creation order; null once removed
  // Every component of a kind looked for, in creation order: the components made since the
  // last look are added to it, and it is pruned with components_. A look walks only its
  // kind, not every component in the scene with a cast each.
  struct KindIndex {
    std::vector<Component*> members;
    size_t seen = 0;  // how much of components_ has been sorted in
  };
  mutable std::vector<KindIndex> kinds_;  // by detail::slotOf<detail::SlotFamily::ComponentKind, T>()
  // A member of T's kind index is known to be a T: only a side that is not a component
  // needs the cast again.
  template <class T>
  static T* memberAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
  template <class T>
  const std::vector<Component*>& componentsOfKind() const {
    const size_t slot = detail::slotOf<detail::SlotFamily::ComponentKind, T>();
    if (slot >= kinds_.size()) kinds_.resize(slot + 1);
    KindIndex& kind = kinds_[slot];
    for (; kind.seen < components_.size(); ++kind.seen)
      if (Component* c = components_[kind.seen]; c && componentAs<T>(c)) kind.members.push_back(c);
    return kind.members;
  }
  void pruneKinds(size_t componentsBefore);
  // The same, only those with a per-frame or per-step handler, and those not yet started:
  // a quiet frame walks these short lists instead of every component.
  std::vector<Component*> updaters_, fixedUpdaters_, unstarted_;
  std::vector<Component*> startable_;  // back from waiting, joining unstarted_ next frame
  // Searched by a tag's text as it is given, without making a string of it.
  struct TagHash {
    using is_transparent = void;
    // Tags are a few letters and looked up many times a frame: FNV-1a, not the library's
    // hash for long strings.
    size_t operator()(std::string_view tag) const {
      uint64_t h = 14695981039346656037ull;
      for (char c : tag) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
      return static_cast<size_t>(h);
    }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagIndex_;
  std::vector<GameObject*> pendingRemoval_;
  std::vector<GameObject*> batchObjects_;
  int batchDepth_ = 0;
  size_t sceneObjects_ = 0;
  int wakeNesting_ = 0;  // creation-handler runs (endBatch) inside one another
  bool fullSceneReported_ = false;
  bool deepSpawnReported_ = false;
  uint64_t nextOrder_ = 1;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  std::vector<std::function<void()>> posted_;
  std::unordered_map<std::string, SceneBuilder> scenes_;
  std::string sceneName_;
  std::string pendingScene_;
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<System*> systemSlots_;  // by detail::slotOf<detail::SlotFamily::System, T>(), null where none
  std::vector<std::function<void(AppEvent)>> appListeners_;
  std::vector<std::function<void()>> frameListeners_;
};

}  // namespace engine
