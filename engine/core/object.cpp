/*
 * Keeps the hierarchy, the active flags and the cached world poses of scene objects in step. Pose
 * edits push staleness down to the children, while reads pull fresh values from the parents.
 * Reparenting relinks the object first, then restores its pose against the new parent, and settles
 * its active state last. Changes of active state and newly attached components are passed to the
 * World, which wakes them, so handlers may run inside these calls.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <atomic>

#include "engine/core/world.h"

namespace engine {

// --- Transform ---

namespace {
// The one clock every transform stamps its changes with. Atomic only so that worlds on
// different threads (tests, tools) never share a torn count; the game itself runs on one.
std::atomic<uint64_t> changeClock{0};

// The first stamp is 1, so 0 is older than every real change.
uint64_t nextStamp() { return changeClock.fetch_add(1, std::memory_order_relaxed) + 1; }
}  // namespace

// The owner is still under construction here, so only its address may be kept.
Transform::Transform(GameObject& owner) : owner_(&owner) {
  localVersion_ = worldVersion_ = nextStamp();
}

void Transform::recompute() const {
  const GameObject* p = owner_->parent();
  if (!p) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    const Transform& pt = p->transform();
    // Climbs until it meets an ancestor that is up to date, then fills in the poses on the way
    // back down.
    pt.refresh();
    // Scale, then rotation, then offset. With the parent at (10, 0, 0), scale 2 and yaw 90, local
    // (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), and ends at (12, 0, 0).
    worldPosition_ = pt.worldPosition_ + pt.worldRotation_ * scale(pt.worldScale_, localPosition_);
    worldRotation_ = (pt.worldRotation_ * localRotation_).normalized();
    worldScale_ = scale(pt.worldScale_, localScale_);
  }
  stale_ = false;
}

void Transform::changed() {
  const uint64_t stamp = nextStamp();
  // Stamped here as well because markStale returns before stamping when this transform is already
  // stale.
  localVersion_ = worldVersion_ = stamp;
  // Already stale: nobody has looked since, and everything below is stale too.
  markStale(stamp);
}

void Transform::markStale(uint64_t stamp) {
  // Descendants may keep their older stamp: worldVersion refreshes before returning it, so a
  // consumer cannot have seen the stamp of a transform that is still stale.
  if (stale_) return;
  stale_ = true;
  worldVersion_ = stamp;
  for (GameObject* ch : owner_->children()) ch->transform().markStale(stamp);
}

void Transform::setLocalPosition(Vec3 p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  changed();
}

void Transform::assignLocalRotation(Quat q) {
  // The comparison is by component, so -q counts as a change although it is the same rotation.
  if (q == localRotation_) return;
  localRotation_ = q;
  changed();
}

void Transform::setLocalScale(Vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  changed();
}

void Transform::copyLocalPose(const Transform& from) {
  if (from.localPosition_ == localPosition_ && from.localRotation_ == localRotation_ &&
      from.localScale_ == localScale_)
    return;
  // Fields are copied directly because setLocalRotation would normalize again and could alter the
  // last bits. One stamp covers all three.
  localPosition_ = from.localPosition_;
  localRotation_ = from.localRotation_;
  localScale_ = from.localScale_;
  changed();
}

void Transform::setPosition(Vec3 world) {
  // The pose already held: under a parent the inverse would come back a bit off and move
  // the object for nothing.
  if (world == position()) return;
  const GameObject* p = owner_->parent();
  setLocalPosition(p ? p->transform().inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat q) {
  if (q == rotation()) return;
  const GameObject* p = owner_->parent();
  // World rotation is parent * local, so the parent is undone from the left: under a parent at yaw
  // 90, a wanted yaw of 120 is stored as 30.
  assignLocalRotation(p ? (p->transform().rotation().inverse() * q).normalized() : q.normalized());
}

uint64_t Transform::versionRelativeTo(const Transform& ancestor) const {
  uint64_t latest = 0;
  // The ancestor itself is left out. With local stamps 7 here, 12 on the parent and 20 on the
  // ancestor above it, the result is 12.
  for (const Transform* t = this; t != &ancestor; t = &t->owner_->parent()->transform()) {
    if (!t->owner_->parent()) return worldVersion();
    latest = std::max(latest, t->localVersion_);
  }
  return latest;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  refresh();
  return worldPosition_ + worldRotation_ * scale(worldScale_, local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  refresh();
  // Undoes transformPoint in reverse order: offset, rotation, then scale.
  Vec3 d = worldRotation_.inverse() * (world - worldPosition_);
  Vec3 s = worldScale_;
  // An axis flattened to zero scale cannot be recovered; it reads 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(d.x, s.x), safeDiv(d.y, s.y), safeDiv(d.z, s.z)};
}

void Transform::lookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation is left alone.
  if (dir.sqrLength() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, up));
}

void Transform::rotate(Vec3 eulerDegrees, bool worldSpace) {
  Quat r = Quat::euler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    setRotation(r * rotation());
  else
    assignLocalRotation((localRotation_ * r).normalized());
}

void Transform::translate(Vec3 delta, bool worldSpace) {
  // A local delta is rotated but not scaled, so its length is in world units either way.
  setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

// --- GameObject ---

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}

// Refs share ownership of the token, so they can still read it after the object is gone.
GameObject::~GameObject() { life_->alive = false; }

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  // The object already carries the new tag at this point, so the old one is passed along
  // separately.
  world_->tagChanged(*this, old);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive && !isTemplate_;
  bool was = activeInHierarchy_;
  activeInHierarchy_ = now;
  if (live_ && now && !was) {
    world_->wake(*this);
  } else if (live_ && !now && was) {
    // Loops by index because a handler may add components, which would invalidate iterators.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->enabledCalled_ && !c->removed_) {
        // Cleared before the call, so a nested deactivation from inside the handler does not run
        // it a second time.
        c->enabledCalled_ = false;
        world_->guard(*c, "OnDisable", [&] { c->onDisable(); });
      }
    }
  }
  // Reads the member rather than `now`, so children follow any change the handlers above have made
  // to this object.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // Must be read before unlinking, since the world pose depends on the old parents.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 lossy = transform_.lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else if (!isTemplate_) {
    auto& roots = world_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  }
  parent_ = parent;
  // A new chain of parents: the world pose (and the pose relative to anything above) is
  // another one now, whatever the local values say.
  transform_.changed();
  if (parent_) {
    parent_->children_.push_back(this);
  } else if (!isTemplate_) {
    // Roots stay in creation order.
    auto& roots = world_->roots_;
    // The search relies on the roots being sorted, which inserting here preserves: order 6 among
    // 1, 4 and 9 goes before 9.
    auto at = std::lower_bound(roots.begin(), roots.end(), this, [](GameObject* a, GameObject* b) {
      return a->order_ < b->order_;
    });
    roots.insert(at, this);
  }
  if (keepWorldPose) {
    // These setters convert through the new parent, so the links must already be in place.
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::one();
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    // A world scale of 2 under a parent scaled by 4 becomes a local 0.5.
    transform_.setLocalScale({safeDiv(lossy.x, ps.x), safeDiv(lossy.y, ps.y), safeDiv(lossy.z, ps.z)});
  }
  // Comes last because handlers may run here and should see the final parent and pose.
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    const GameObject* next = nullptr;
    // The first child with a matching name wins, active or not, and the search does not back up to
    // try a later namesake.
    for (GameObject* ch : cur->children_)
      if (ch->name == part) {
        next = ch;
        break;
      }
    cur = next;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
  // Starts at the parent, so an object is not its own child; setParent tests that case separately.
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

std::string GameObject::path() const {
  // Includes the root's own name, unlike the path find takes: "Root/A/B" is found from Root as
  // "A/B".
  return parent_ ? parent_->path() + "/" + name : name;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  world_->registerComponent(*raw);
  // By now the component is owned, linked and registered, so its handlers can reach the object and
  // its other components. Otherwise waking waits until refreshActive sees the live object become
  // active.
  if (live_ && activeInHierarchy_) world_->wakeComponent(*raw);
}

}  // namespace engine
