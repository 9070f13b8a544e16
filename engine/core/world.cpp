/*
 * Owns the objects of the current scene and drives them frame by frame. objects_ holds the memory,
 * while the roots, tag index and handler lists keep raw pointers that must be cleaned before an
 * object is freed. New objects gather in a batch and are woken together when the outermost batch
 * ends; tick then starts and updates their components. Removal is in two stages: destroy marks an
 * object, and the sweep at the end of the frame runs its last handlers and frees it. A scene
 * change asked for during a frame waits until that frame is over.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace engine {

size_t detail::nextSlot(SlotFamily family) {
  // Shared by all worlds of the program, so a slot number is handed out once per family.
  static size_t next[2] = {};  // one counter a family
  return next[static_cast<size_t>(family)]++;
}
namespace {
constexpr double kTimeSlack = 1e-9;

size_t treeSize(const GameObject& root) {
  size_t n = 0;
  // An explicit stack instead of recursion; the root itself is counted.
  std::vector<const GameObject*> todo{&root};
  while (!todo.empty()) {
    const GameObject* o = todo.back();
    todo.pop_back();
    ++n;
    for (const GameObject* ch : o->children()) todo.push_back(ch);
  }
  return n;
}

// Keeps the list sorted by creation order, so a tag search meets the oldest object first.
void insertByOrder(std::vector<GameObject*>& list, GameObject* o) {
  auto at = std::lower_bound(list.begin(), list.end(), o, [](GameObject* a, GameObject* b) {
    return a->creationOrder() < b->creationOrder();
  });
  list.insert(at, o);
}
}  // namespace

World::World() = default;

World::~World() {
  // Runs the removal handlers while the members of the world still exist.
  clearScene();
  scenes_.clear();
}

void World::logFailure(Component& c, const char* handler, const char* what) {
  log::error(c.typeName() + "." + handler + ": " + what);
}

void World::guardSystem(System& s, const std::function<void(System&)>& step) {
  // A failing engine service must not end the frame loop: log it, and the frame goes on.
  try {
    step(s);
  } catch (const std::exception& e) {
    if (needsReport(e)) log::error(shortTypeName(typeid(s)) + ": " + e.what());
  }
}

// --- objects ---

void World::registerObject(GameObject& o) {
  o.order_ = nextOrder_++;
  // Remembered so that endBatch can make the object live and wake it.
  if (batchDepth_ > 0) batchObjects_.push_back(&o);
}

void World::registerComponent(Component& c) {
  // Objects and components draw from the same counter, so a later creation has a higher number
  // whatever its kind.
  c.order_ = nextOrder_++;
  c.stepHandlers_ = c.stepHandlers();
  // A component of a template gets its number and handler bits but enters no list, so the frame
  // loop does not run it.
  if (c.object_->isTemplate_) return;
  components_.push_back(&c);
  unstarted_.push_back(&c);
  if (c.stepHandlers_ & Component::kUpdate) updaters_.push_back(&c);
  if (c.stepHandlers_ & Component::kFixedUpdate) fixedUpdaters_.push_back(&c);
}

// Creates an object under a parent or as a root. A child of a template is itself a template: it
// stays out of the tag index and the scene count.
GameObject& World::createObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *owned;
  objects_.push_back(std::move(owned));
  registerObject(o);
  if (parent) {
    o.isTemplate_ = parent->isTemplate_;
    o.parent_ = parent;
    parent->children_.push_back(&o);
  } else {
    roots_.push_back(&o);
  }
  if (!o.isTemplate_) {
    ++sceneObjects_;
    // The newest object has the highest order, so appending keeps the list sorted.
    tagIndex_[o.tag_].push_back(&o);
    o.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    // Inside a batch the object stays hidden from tag searches until endBatch.
    if (batchDepth_ == 0) o.live_ = true;
  }
  return o;
}

GameObject& World::createTemplate(std::string name) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *owned;
  objects_.push_back(std::move(owned));
  // A template joins neither roots_ nor the batch, so find does not see it and nothing wakes it.
  o.order_ = nextOrder_++;
  o.isTemplate_ = true;
  templates_.push_back(&o);
  return o;
}

GameObject* World::findTemplate(std::string_view name) const {
  for (GameObject* t : templates_)
    if (t->name == name) return t;
  return nullptr;
}

// Runs Awake once, then OnEnable if the component is on and its object active. The conditions are
// read after Awake, since that handler may switch the component off or remove it.
void World::wakeComponent(Component& c) {
  if (c.removed_) return;
  if (!c.awoken_) {
    // Set before the handler, so a call that leads back here does not run Awake twice.
    c.awoken_ = true;
    guard(c, "Awake", [&] { c.awake(); });
  }
  if (c.enabled_ && !c.enabledCalled_ && !c.removed_ && c.object_->activeInHierarchy_) {
    c.enabledCalled_ = true;
    guard(c, "OnEnable", [&] { c.onEnable(); });
  }
  mayStart(c);
}

// Brings back a component that step 3 of tick had parked. One that is not parked is left alone,
// which keeps duplicates out of startable_.
void World::mayStart(Component& c) {
  if (!c.waitingToStart_ || c.removed_) return;
  c.waitingToStart_ = false;
  startable_.push_back(&c);
}

void World::wake(GameObject& o) {
  // Index loop: a creation handler may add components.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    // Checked before each component, because a handler may have switched the object off.
    if (!o.activeInHierarchy_) return;
    wakeComponent(*o.components_[i]);
  }
}

void World::beginBatch() { ++batchDepth_; }

void World::endBatch() {
  // Only the outermost end does the work; an end without a begin is ignored.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<GameObject*> batch;
  // Handlers that spawn open batches of their own, so the list walked below must not be the shared
  // one.
  batch.swap(batchObjects_);
  // The whole batch turns live before the first handler runs, so an Awake can find by tag an
  // object that wakes after it.
  for (GameObject* o : batch) o->live_ = true;
  // Counts how many wake loops run inside one another and lowers the count even when an exception
  // leaves the loop. instantiate uses it to stop a template that spawns itself from its own
  // creation handler.
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(++d) {}
    ~Nesting() { --depth; }
  } nesting(wakeNesting_);
  for (GameObject* o : batch)
    if (o->activeInHierarchy_ && !o->isTemplate_) wake(*o);
}

// Throws on every refusal but logs only the first; clearScene resets the flags.
void World::refuseSpawn(bool& reported, const std::string& line, const std::string& why) {
  if (!reported) {
    reported = true;
    log::error(line);
  }
  throw SpawnRefused("spawn refused: " + why);
}

// Copies the objects of a tree, parents before children, without their components. Each original
// is noted with its copy in pairs, which instantiate uses to copy the components afterwards.
GameObject& World::cloneTree(const GameObject& original, GameObject* parent,
                             detail::CloneMap& map,
                             std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
  GameObject& copy = createObject(original.name, parent);
  copy.activeSelf_ = original.activeSelf_;
  if (!copy.isTemplate_)
    copy.activeInHierarchy_ = copy.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
  copy.setTag(original.tag_);
  copy.shape = original.shape;
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localRotation_ = original.transform_.localRotation_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  map.targets[original.life_.get()] = {&copy, nullptr, copy.life_};
  // Components are copied later; reserve their entries so references to them are fixed up.
  for (auto& c : original.components_) map.targets[c->life_.get()] = {};
  pairs.emplace_back(&original, &copy);
  for (GameObject* ch : original.children_) cloneTree(*ch, &copy, map, pairs);
  return copy;
}

GameObject& World::instantiate(const GameObject& original, GameObject* parent) {
  if (!(parent && parent->isTemplate_)) {
    // The whole tree is counted before anything is created: with room for three more objects, a
    // tree of four is refused entirely. Copies made under a template are not part of the scene and
    // skip both limits.
    if (sceneObjects_ + treeSize(original) > kMaxSceneObjects)
      refuseSpawn(fullSceneReported_,
                  "Scene \"" + sceneName_ + "\" holds " + std::to_string(sceneObjects_) +
                      " objects, and one scene may hold " + std::to_string(kMaxSceneObjects) +
                      ": further spawns are refused.",
                  "the scene is full");
    if (wakeNesting_ > kMaxSpawnNesting)
      refuseSpawn(deepSpawnReported_,
                  "Scene \"" + sceneName_ + "\": objects spawned when created spawn others " +
                      std::to_string(kMaxSpawnNesting) +
                      " levels deep (a template that spawns itself?): deeper spawns are refused.",
                  "spawned too deep inside creation handlers");
  }
  // Holds back the creation handlers until components are copied and references fixed.
  beginBatch();
  detail::CloneMap map;
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  GameObject& root = cloneTree(original, parent, map, pairs);
  // Copy the components once every object exists, so references inside the original can
  // be pointed at the matching parts of the copy.
  std::vector<std::pair<const Component*, Component*>> comps;
  // Points at a local map, so both the normal path and the catch reset it before the map goes
  // away.
  detail::activeCloneMap() = &map;
  try {
    for (auto& [from, to] : pairs)
      for (auto& c : from->components_) {
        // A removed component is not copied, and its entry in the map stays empty.
        if (c->removed_) continue;
        auto copy = c->clone();
        Component* raw = copy.get();
        // Must be set before registerComponent, which asks the object whether it is a template.
        raw->object_ = to;
        to->components_.push_back(std::move(copy));
        registerComponent(*raw);
        comps.emplace_back(c.get(), raw);
      }
  } catch (...) {
    detail::activeCloneMap() = nullptr;
    throw;
  }
  detail::activeCloneMap() = nullptr;
  // The fixups need these entries, so every copied component is entered before the first fixup
  // runs.
  for (auto& [from, to] : comps) map.targets[from->life_.get()] = {to->object_, to, to->life_};
  for (auto& fix : map.fixups) fix();
  endBatch();
  return root;
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               GameObject* parent) {
  // Place the copy before its creation handlers run.
  beginBatch();
  // The inner call only lowers the batch depth, say from 2 to 1, so waking waits for the endBatch
  // below.
  GameObject& copy = instantiate(original, parent);
  copy.transform().setPosition(position);
  copy.transform().setRotation(rotation);
  endBatch();
  return copy;
}

// Marks the object and its subtree; it stays in memory until sweepRemovals. A delayed call is tied
// to the object's life token, so it lapses if the object goes first. A template root is left alone
// and lasts until the scene is cleared.
void World::destroy(GameObject& object, double delay) {
  if (object.isTemplate_ && object.parent_ == nullptr) return;
  if (delay > 0) {
    GameObject* target = &object;
    scheduler_.invoke(nullptr, object.life_, delay, [this, target] { destroy(*target); });
    return;
  }
  // Covers a repeated request and an object whose parent is already marked.
  if (object.removalRequested_) return;
  markForRemoval(object);
  pendingRemoval_.push_back(&object);
}

// Runs the last handlers at once, unlike the removal of an object, but the component stays in its
// object's list until that object is freed. OnDisable runs only if OnEnable was called before.
void World::destroy(Component& component) {
  if (component.removed_) return;
  component.removed_ = true;
  if (component.enabledCalled_) {
    component.enabledCalled_ = false;
    guard(component, "OnDisable", [&] { component.onDisable(); });
  }
  guard(component, "OnDestroy", [&] { component.onDestroy(); });
  // Comes last, so both handlers still see the component as alive.
  component.life_->alive = false;
}

void World::markForRemoval(GameObject& o) {
  o.removalRequested_ = true;
  for (GameObject* ch : o.children_) markForRemoval(*ch);
}

void World::tagChanged(GameObject& o, const std::string& oldTag) {
  if (o.isTemplate_) return;
  auto& old = tagIndex_[oldTag];
  old.erase(std::remove(old.begin(), old.end(), &o), old.end());
  // Inserted by age, not appended: an old object that takes a tag goes ahead of younger ones.
  insertByOrder(tagIndex_[o.tag_], &o);
}

// Returns the oldest match that is active and live; objects of an open batch are passed over.
GameObject* World::findWithTag(std::string_view tag) const {
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return nullptr;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy_ && o->live_) return o;
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return out;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy_ && o->live_) out.push_back(o);
  return out;
}

// Matches the first part of the path against the roots and leaves the rest to the object: "A/B/C"
// looks for "B/C" under each root named "A". Roots that share a name are tried in turn. Inactive
// roots are found as well.
GameObject* World::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->name != head) continue;
    if (slash == std::string_view::npos) return r;
    if (GameObject* found = r->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void World::freeObject(GameObject& o) {
  // Children go before their parent. The copy keeps the loop valid if a handler changes the list.
  for (GameObject* ch : std::vector<GameObject*>(o.children_)) freeObject(*ch);
  for (auto& c : o.components_) {
    if (!c->removed_) {
      c->removed_ = true;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        guard(*c, "OnDisable", [&] { c->onDisable(); });
      }
      guard(*c, "OnDestroy", [&] { c->onDestroy(); });
    }
    c->life_->alive = false;
  }
  // Ends the life of the object but frees no memory; sweepRemovals and clearScene do that later.
  // Systems are told once the token is dead.
  o.life_->alive = false;
  for (auto& s : systems_) s->objectRemoved(o);
}

void World::sweepRemovals() {
  if (pendingRemoval_.empty()) return;
  std::vector<GameObject*> batch;
  // A destroy called by a handler during this sweep goes into the emptied list and waits for the
  // next one.
  batch.swap(pendingRemoval_);
  // Skip requests for objects inside a subtree that goes anyway.
  std::vector<GameObject*> tops;
  for (GameObject* o : batch) {
    bool inside = false;
    // If a child and then its parent were requested, both are in the batch; only the parent is
    // kept, as its subtree goes with it.
    for (GameObject* p = o->parent_; p; p = p->parent_)
      if (p->removalRequested_) inside = true;
    if (!inside && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
  }
  for (GameObject* o : tops) freeObject(*o);
  // Relies on the tokens that freeObject has just ended, and must run while the owners are still
  // in memory.
  scheduler_.purgeDead();
  for (GameObject* o : tops) {
    if (o->parent_) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    } else {
      roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
    }
    o->parent_ = nullptr;
  }
  // The filters here and below read the life token through the raw pointer, so they must run
  // before objects_ is erased.
  for (auto& [tag, list] : tagIndex_)
    list.erase(std::remove_if(list.begin(), list.end(), [](GameObject* g) { return !g->life_->alive; }),
               list.end());
  const size_t componentsBefore = components_.size();
  for (std::vector<Component*>* list : {&components_, &updaters_, &fixedUpdaters_, &unstarted_, &startable_})
    list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return !c || !c->life_->alive; }),
                list->end());
  pruneKinds(componentsBefore);
  // Mirrors createObject, which counts only objects that are not templates.
  for (const auto& g : objects_)
    if (!g->life_->alive && !g->isTemplate_) --sceneObjects_;
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<GameObject>& g) { return !g->life_->alive; }),
                 objects_.end());
}

// --- the frame ---

void World::post(std::function<void()> completion) { posted_.push_back(std::move(completion)); }

void World::fixedStep() {
  time_.inFixedStep = true;
  // Handlers read the step length as deltaTime here; tick puts the frame's value back after the
  // last step.
  time_.deltaTime = time_.fixedDeltaTime;
  // Taken once, so components added by a handler wait for a later step.
  size_t n = fixedUpdaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = fixedUpdaters_[i];
    if (c->started_ && c->isActiveAndEnabled()) guard(*c, "FixedUpdate", [&] { c->fixedUpdate(); });
  }
  for (size_t i = 0; i < systems_.size(); ++i)
    guardSystem(*systems_[i], [&](System& s) { s.fixedStep(time_.fixedDeltaTime); });
  time_.inFixedStep = false;
}

void World::tick(double frameSeconds) {
  // While this is set, loadScene only notes its request, since a scene must not vanish under the
  // loops below.
  inFrame_ = true;
  // Raised first, so that waits scheduled before this tick carry an older frame number and may
  // fall due in step 5.
  ++time_.frameCount;
  float scaled = static_cast<float>(frameSeconds * time_.timeScale);
  time_.unscaledDeltaTime = static_cast<float>(frameSeconds);
  time_.unscaledTime += frameSeconds;
  time_.deltaTime = scaled;
  time_.time += scaled;
  time_.timeSinceLevelLoad += scaled;
  input_.beginFrame();

  // 1. completions from outside
  std::vector<std::function<void()>> posted;
  // A completion that posts another one leaves it for the next frame.
  posted.swap(posted_);
  for (auto& f : posted) {
    try {
      f();
    } catch (const std::exception& e) {
      if (needsReport(e)) log::error(std::string("completion: ") + e.what());
    }
  }

  // 2. physics steps
  if (time_.timeScale > 0) {
    // With the default values 0.3333 / 0.02 is 16.67, so at most 17 steps. The small subtraction
    // keeps a quotient of 5.0000001 at 5 steps instead of 6.
    int maxSteps = std::max(1, static_cast<int>(std::ceil(time_.maximumDeltaTime / time_.fixedDeltaTime - 1e-6)));
    int steps = 0;
    // Physics time catches up in whole steps and the rest carries over: a first frame of 0.05 s
    // runs two steps of 0.02 and leaves 0.01 for later.
    while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + kTimeSlack && steps < maxSteps) {
      time_.fixedTime += time_.fixedDeltaTime;
      fixedStep();
      ++steps;
    }
    // A slow frame does not snowball: the backlog beyond the cap is dropped.
    if (time_.fixedTime + time_.fixedDeltaTime <= time_.time) time_.fixedTime = time_.time;
    time_.deltaTime = scaled;
  }

  // 3. start handlers, in creation order. A component that cannot start yet (asleep, off,
  // or on an inactive object) waits outside the list until it may, so the ones that stay
  // off for good (a closed panel's) cost nothing a frame.
  if (!startable_.empty()) {
    unstarted_.insert(unstarted_.end(), startable_.begin(), startable_.end());
    startable_.clear();
    // Components that come back may be older than the ones waiting, so the creation order is
    // restored.
    std::sort(unstarted_.begin(), unstarted_.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
  }
  // Components created by a Start handler are appended beyond n and start in the next frame at the
  // earliest.
  size_t n = unstarted_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = unstarted_[i];
    if (c->started_ || c->waitingToStart_) continue;
    if (c->awoken_ && c->isActiveAndEnabled()) {
      // Set before the call, so a Start that fails is not tried again.
      c->started_ = true;
      guard(*c, "Start", [&] { c->start(); });
    } else if (!c->removed_) {
      // Parked: the erase below takes it off the list, and mayStart clears the flag to bring it
      // back.
      c->waitingToStart_ = true;
    }
  }
  if (n > 0)
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                    [](Component* c) { return c->started_ || c->waitingToStart_; }),
                     unstarted_.end());

  // 4. per-frame handlers
  n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    // Step 3 sets started_, so a component gets its Start before its first Update.
    if (c->started_ && c->isActiveAndEnabled()) guard(*c, "Update", [&] { c->update(); });
  }
  for (size_t i = 0; i < systems_.size(); ++i)
    guardSystem(*systems_[i], [&](System& s) { s.afterUpdate(scaled); });

  // 5. timed actions
  scheduler_.runDue();

  // 6. tweens
  for (size_t i = 0; i < systems_.size(); ++i)
    guardSystem(*systems_[i], [&](System& s) { s.advance(scaled); });

  // 7. end of frame, removals, scene change
  scheduler_.runEndOfFrame();
  // The handler loops of this frame are done, so entries can be erased from their lists.
  sweepRemovals();
  // From here a loadScene, for instance from a frame listener, takes effect at once.
  inFrame_ = false;
  if (!pendingScene_.empty()) {
    std::string name;
    // Moved to a local because clearScene empties pendingScene_ while the name is still needed.
    name.swap(pendingScene_);
    performSceneLoad(name);
  }
  for (auto& l : frameListeners_) l();
}

void World::runFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) tick(frameSeconds);
}

void World::runSeconds(double seconds, double frameSeconds) {
  // Measured in unscaled time, so it also ends at time scale 0. One second in frames of 0.25 makes
  // four ticks; the slack prevents an extra one after rounding. frameSeconds must be positive for
  // the clock to reach the end.
  double end = time_.unscaledTime + seconds - kTimeSlack;
  while (time_.unscaledTime < end) tick(frameSeconds);
}

// --- scenes ---

void World::registerScene(const std::string& name, SceneBuilder builder) {
  scenes_[name] = std::move(builder);
}

bool World::hasScene(std::string_view name) const { return scenes_.count(std::string(name)) > 0; }

// An unknown name is logged and the current scene stays. Of several requests in one frame the last
// one wins.
void World::loadScene(std::string name) {
  if (!hasScene(name)) {
    log::error("Scene \"" + name + "\" is not known.");
    return;
  }
  if (inFrame_) {
    pendingScene_ = std::move(name);
    return;
  }
  performSceneLoad(name);
}

void World::performSceneLoad(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) return;
  // A copy, so the builder can register a scene under its own name without replacing the function
  // being run.
  SceneBuilder builder = it->second;
  clearScene();
  sceneName_ = name;
  time_.timeSinceLevelLoad = 0;
  // Handlers wait until the whole scene is built, so they can find objects created after their
  // own.
  beginBatch();
  try {
    builder(*this);
  } catch (const std::exception& e) {
    log::error("Scene \"" + name + "\" failed to load: " + e.what());
    // The builder may have thrown inside nested batches. Resetting the depth, rather than calling
    // endBatch, keeps the half-built scene from waking.
    batchDepth_ = 0;
    clearScene();
    return;
  }
  endBatch();
}

// Called after dead components have left components_. With 10 components before and 8 after, a
// kind that had seen all 10 drops its dead members and now counts 8 as seen; one that had seen 7
// is reset, as its position no longer fits the shortened list.
void World::pruneKinds(size_t componentsBefore) {
  for (KindIndex& kind : kinds_) {
    // A kind sorted up to the end stays so once pruned; one behind starts over.
    if (kind.seen != componentsBefore) {
      kind = KindIndex{};
      continue;
    }
    std::erase_if(kind.members, [](Component* c) { return !c->life_->alive; });
    kind.seen = components_.size();
  }
}

void World::clearScene() {
  // Goes first, so suspended routines are destroyed while the objects they use still exist.
  scheduler_.clear();
  // A copy, since a removal handler may change roots_.
  for (GameObject* r : std::vector<GameObject*>(roots_)) freeObject(*r);
  for (GameObject* t : templates_) {
    // Templates are not woken, so they get no removal handlers; only their tokens end.
    for (auto& c : t->components_) c->life_->alive = false;
    t->life_->alive = false;
  }
  pendingRemoval_.clear();
  components_.clear();
  kinds_.clear();
  updaters_.clear();
  fixedUpdaters_.clear();
  unstarted_.clear();
  startable_.clear();
  tagIndex_.clear();
  roots_.clear();
  templates_.clear();
  batchObjects_.clear();
  systemSlots_.clear();
  // Systems go before the objects so their clean-up still sees them.
  systems_.clear();
  objects_.clear();
  // Completions still queued are dropped without running, so they cannot reach into the next
  // scene.
  posted_.clear();
  pendingScene_.clear();
  sceneObjects_ = 0;
  fullSceneReported_ = false;
  deepSpawnReported_ = false;
}

// --- the application ---

void World::addAppListener(std::function<void(AppEvent)> listener) {
  // Listeners belong to the application: clearScene leaves them in place across scene changes.
  appListeners_.push_back(std::move(listener));
}

void World::addFrameListener(std::function<void()> listener) {
  frameListeners_.push_back(std::move(listener));
}

void World::notifyPause(bool paused) {
  // Components that a handler adds during the loop are not told.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && c->isActiveAndEnabled())
      guard(*c, "OnApplicationPause", [&] { c->onApplicationPause(paused); });
  }
  for (auto& l : appListeners_) l(paused ? AppEvent::Pause : AppEvent::Resume);
  // A paused app may be killed without another word: what the log holds goes to disk now.
  if (paused) log::flush();
}

// Only tells components and listeners and writes out the log; the scene itself stays until it is
// cleared.
void World::notifyQuit() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && c->isActiveAndEnabled())
      guard(*c, "OnApplicationQuit", [&] { c->onApplicationQuit(); });
  }
  for (auto& l : appListeners_) l(AppEvent::Quit);
  log::flush();
}

namespace detail {
CloneMap*& activeCloneMap() {
  // One pointer for the program, returned by reference so that instantiate can set it; null while
  // no components are being copied.
  static CloneMap* map = nullptr;
  return map;
}
void failMissingReference() { throw Failure("missing reference (the object was removed or never set)"); }
}  // namespace detail

}  // namespace engine
