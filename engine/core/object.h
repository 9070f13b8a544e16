#pragma once
// Scene objects: a name, a tag, an active flag, a place in the hierarchy, a transform,
// components and optionally a shape for the front end. The World owns every object.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/shape.h"

namespace engine {

class World;
class GameObject;

// Position, rotation and scale of an object relative to its parent, and the world pose
// derived from the chain of parents.
//
// The world pose is kept, not recomputed on every read: a change marks the object and
// everything below it stale, and the next read brings the pose up to date from the parent's.
// Each change also takes a stamp from one clock shared by every transform, which only
// counts up. A transform's world stamp is the stamp of the latest change to its world pose
// (its own local values, a parent's, or a new parent), so a consumer that keeps the stamp
// it last saw (the physics per collider, say) knows with one comparison whether anything
// moved since. Writing a value equal to the one held is no change: no stamp, nothing stale,
// so a pose that round-trips through another system unchanged costs nothing downstream.
class Transform {
 public:
  explicit Transform(GameObject& owner);

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { assignLocalRotation(q.normalized()); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 e) { assignLocalRotation(Quat::euler(e)); }

  Vec3 position() const {
    refresh();
    return worldPosition_;
  }
  void setPosition(Vec3 p);
  Quat rotation() const {
    refresh();
    return worldRotation_;
  }
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
  // Product of the local scales up the chain (exact without rotated non-uniform scale).
  Vec3 lossyScale() const {
    refresh();
    return worldScale_;
  }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  // Turns the forward axis toward a world point.
  void lookAt(Vec3 target, Vec3 up = Vec3::up());
  // Adds a rotation in degrees about the local axes (or the world axes).
  void rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void translate(Vec3 delta, bool worldSpace = true);

  // --- change tracking ---
  // Stamp of the latest change to the world pose: this transform's local values, any
  // parent's, or the parent itself. Keep it and compare later with changedSince.
  uint64_t worldVersion() const {
    refresh();
    return worldVersion_;
  }
  // Whether the world pose changed after the stamp `seen` was read from worldVersion().
  bool changedSince(uint64_t seen) const { return worldVersion() > seen; }
  // Stamp of the latest change to this transform's own local values or of its parent.
  uint64_t localVersion() const { return localVersion_; }
  // Stamp of the latest change to the pose relative to `ancestor`: the local changes of this
  // transform and of those between it and `ancestor` (the ancestor's own moves do not count;
  // its scale does not either, read lossyScale for that). 0 for the transform itself; the
  // world stamp when `ancestor` is not above this one.
  uint64_t versionRelativeTo(const Transform& ancestor) const;
  // Takes over another transform's local values exactly as they are (a spawned copy).
  void copyLocalPose(const Transform& from);

  GameObject& gameObject() const { return *owner_; }

 private:
  friend class GameObject;
  friend class World;
  void refresh() const {
    if (stale_) recompute();
  }
  void recompute() const;
  void assignLocalRotation(Quat q);
  // The local values or the parent changed: a new stamp, and this and everything below
  // stale.
  void changed();
  void markStale(uint64_t stamp);

  GameObject* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::one();
  uint64_t localVersion_ = 0;
  uint64_t worldVersion_ = 0;
  // The world pose as of the last read; valid unless stale_. Whenever a transform is
  // stale so is everything below it, which lets a change stop at the first stale one.
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_ = Vec3::one();
  mutable bool stale_ = true;
};

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::optional<Shape> shape;

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs the creation handler of components that never had it, then their
  // start handler in the next start phase.
  void setActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // Reparents; keeps the world pose unless told otherwise. nullptr makes it a root.
  void setParent(GameObject* parent, bool keepWorldPose = true);
  // A descendant by path "A/B/C" of child names, or nullptr.
  GameObject* find(std::string_view path) const;
  bool isChildOf(const GameObject& ancestor) const;

  // Adds a component; its creation handler runs now if the object is active in the scene.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && !c->removed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && !c->removed_) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (GameObject* ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // True once removal has been requested; the object lives to the end of the frame.
  bool removalRequested() const { return removalRequested_; }
  // Templates are kept out of the scene: never active, never called, only copied.
  bool isTemplate() const { return isTemplate_; }
  uint64_t creationOrder() const { return order_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
  // "Root/Child/Leaf".
  std::string path() const;

 private:
  friend class World;
  friend class Component;
  void attach(std::unique_ptr<Component> c);
  void refreshActive(bool parentActive);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && !c->removed_) out.push_back(t);
    for (GameObject* ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }

  World* world_;
  Transform transform_{*this};
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool removalRequested_ = false;
  bool live_ = false;  // part of the running scene (handlers may run)
  uint64_t order_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

}  // namespace engine
