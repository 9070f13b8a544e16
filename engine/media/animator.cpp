/*
 * Stores an animator's named parameters and IK goals and runs the per-frame pass in which
 * components refresh those goals. Enabling an animator registers it with the scene's
 * AnimatorSystem; disabling it takes it out. After the per-frame handlers, the system walks its
 * list in creation order and sends onAnimatorIK to the object of each animator still eligible.
 */
#include "engine/media/animator.h"

#include <algorithm>

#include "engine/core/object.h"

namespace engine::media {
namespace {
// Searches by view first, so a key string is built only for a new name.
template <class Map, class V>
void put(Map& m, std::string_view name, V v) {
  auto it = m.find(name);
  if (it == m.end())
    m.emplace(std::string(name), v);
  else
    it->second = v;
}
// A missing name yields a value-initialized false or 0 and is not inserted, so reading never
// creates a parameter.
template <class Map>
auto get(const Map& m, std::string_view name) -> typename Map::mapped_type {
  auto it = m.find(name);
  return it == m.end() ? typename Map::mapped_type{} : it->second;
}
}  // namespace

void Animator::setBool(std::string_view name, bool value) { put(bools_, name, value); }
void Animator::bindAndSet(AnimatorBool& p, bool value) {
  // A map node never moves and the parameters are never erased, so the slot lasts as long
  // as this animator's storage does (see Identity).
  auto it = bools_.find(p.name_);
  if (it == bools_.end()) it = bools_.emplace(p.name_, value).first;
  p.slot_ = &it->second;
  // With slot and owner both recorded, setBool through this handle skips the search until it meets
  // another identity.
  p.owner_ = identity_.value();
  *p.slot_ = value;
}
bool Animator::getBool(std::string_view name) const { return get(bools_, name); }
void Animator::setFloat(std::string_view name, float value) { put(floats_, name, value); }
float Animator::getFloat(std::string_view name) const { return get(floats_, name); }
void Animator::setInteger(std::string_view name, int value) { put(ints_, name, value); }
int Animator::getInteger(std::string_view name) const { return get(ints_, name); }
void Animator::setTrigger(std::string_view name) { put(triggers_, name, true); }
void Animator::resetTrigger(std::string_view name) { put(triggers_, name, false); }
bool Animator::getTrigger(std::string_view name) const { return get(triggers_, name); }

void Animator::setIKPosition(AvatarIKGoal g, Vec3 position) { goal(g).position = position; }
void Animator::setIKRotation(AvatarIKGoal g, Quat rotation) { goal(g).rotation = rotation.normalized(); }
void Animator::setIKPositionWeight(AvatarIKGoal g, float w) { goal(g).positionWeight = clamp01(w); }
void Animator::setIKRotationWeight(AvatarIKGoal g, float w) { goal(g).rotationWeight = clamp01(w); }

void Animator::onEnable() { world().system<AnimatorSystem>().add(*this); }

void Animator::onDisable() {
  // Uses findSystem because system() would create the service just to remove from it.
  if (auto* s = world().findSystem<AnimatorSystem>()) s->remove(*this);
}

void AnimatorSystem::add(Animator& a) {
  // Dead references must go first: the ordered search below dereferences rawPointer without a
  // check.
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                  [](const Ref<Animator>& r) { return !r; }),
                   animators_.end());
  for (auto& r : animators_)
    if (r.get() == &a) return;
  // Keeps creation order even when an animator is enabled late: order 5 joining 3 and 8 goes in
  // before 8.
  auto at = std::lower_bound(animators_.begin(), animators_.end(), a.creationOrder(),
                             [](const Ref<Animator>& r, uint64_t order) {
                               return r.rawPointer()->creationOrder() < order;
                             });
  animators_.insert(at, Ref<Animator>(&a));
}

void AnimatorSystem::remove(Animator& a) {
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                  [&](const Ref<Animator>& r) { return !r || r.get() == &a; }),
                   animators_.end());
}

void AnimatorSystem::afterUpdate(float) {
  // A pass may enable or disable animators; walk a copy and re-check each one.
  std::vector<Ref<Animator>> now = animators_;
  // An animator enabled during this walk is not in the copy, so its first pass comes next frame.
  for (auto& r : now) {
    Animator* a = r.get();
    if (!a || !a->isActiveAndEnabled() || !a->ikPass) continue;
    // Counted before the handlers run, so ikPasses() already includes this pass when they read it.
    ++a->ikPasses_;
    world_.sendToObject(a->gameObject(), "OnAnimatorIK", [](Component& c) { c.onAnimatorIK(0); });
  }
}

}  // namespace engine::media

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::media::Animator, "Animator") {
  f.field("controller", c.controller);
  f.field("speed", c.speed);
  f.field("ikPass", c.ikPass);
}
