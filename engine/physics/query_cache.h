#pragma once
// Answers of a character controller's queries, kept while it stands still. Standing on the
// floor, the controller asks the same contact test and the same downward sweep from the same
// spot frame after frame, and each costs a full narrowphase against the floor. Bullet's
// contact tests and sweeps keep no state between calls, so an answer can only change when
// something in the query's region changed; a snapshot of the region (every collision
// object whose bounds reach it, in the broadphase's own order, with its registration stamp,
// shape, pose, bounds and filter) tells whether the stored answer still holds. Anything
// else — another object, another order, a moved or rebuilt one — asks Bullet again.
// Private to engine/physics.
#include <array>
#include <cstring>
#include <vector>

#include "engine/physics/bullet_internal.h"

namespace engine::physics_detail {

// Everything a narrowphase test reads of one collision object.
struct RegionObject {
  const btCollisionObject* object = nullptr;
  uint64_t stamp = 0;
  const btCollisionShape* shape = nullptr;
  btTransform pose;
  btVector3 aabbMin, aabbMax;
  int group = 0;
  int mask = 0;
};

class RegionSnapshot {
 public:
  // Records the objects whose bounds reach [lo, hi], leaving out `self`.
  void take(Impl& m, const btVector3& lo, const btVector3& hi, const btCollisionObject* self);
  // True when the same objects, in the same order and state, reach [lo, hi] now.
  bool holds(Impl& m, const btVector3& lo, const btVector3& hi, const btCollisionObject* self) const;

 private:
  std::vector<RegionObject> objects_;
};

// The objects whose bounds reach [lo, hi] now, in the broadphase's order, leaving out `self`.
void collectRegion(Impl& m, const btVector3& lo, const btVector3& hi, const btCollisionObject* self,
                   std::vector<RegionObject>& out);
// Whether a narrowphase test would read the same of the object in both descriptions.
bool sameState(const RegionObject& a, const RegionObject& b);

// A query's inputs as raw bits (equal only when every float is bit for bit the same) and
// the asking controller's stamp (a new shape or size is another question).
template <size_t N>
struct QueryKey {
  std::array<float, N> values{};
  uint64_t stamp = 0;
  bool operator==(const QueryKey& o) const {
    return stamp == o.stamp && std::memcmp(values.data(), o.values.data(), sizeof(float) * N) == 0;
  }
};

// One query's answer, trusted only after the same question came twice in a row (a moving
// controller never pays for a snapshot) and while its region holds.
template <size_t N, class Answer>
struct RepeatedQuery {
  QueryKey<N> key;
  bool asked = false;
  bool held = false;
  Answer answer{};
  RegionSnapshot region;

  // `ask()` runs the real query; `lo`/`hi` bound everything it can reach.
  template <class Ask>
  const Answer& answerFor(const QueryKey<N>& k, Impl& m, const btVector3& lo, const btVector3& hi,
                          const btCollisionObject* self, Ask&& ask) {
    if (asked && key == k) {
      if (held && region.holds(m, lo, hi, self)) return answer;
      answer = ask();
      region.take(m, lo, hi, self);
      held = true;
      return answer;
    }
    key = k;
    asked = true;
    held = false;
    answer = ask();
    return answer;
  }
};

// A contact query asked again from the same spot, answered object by object. Bullet's
// contact test is its narrowphase run against each object the broadphase finds, one after
// the other, so the answer is the parts of every object put together in that order. An
// object that is as it was last time gives the part it gave then; only the others are
// tested again. A controller beside a walking shopper so tests the shopper each step, and
// not the floor it stands on as well. Trusted, as RepeatedQuery, only for a question asked
// twice in a row.
template <size_t N, class Answer>
struct ObjectwiseQuery {
  QueryKey<N> key;
  bool asked = false;
  bool held = false;  // objects/parts describe the region as last answered
  Answer answer{};
  std::vector<RegionObject> objects;
  std::vector<Answer> parts;  // each object's own answer

  // `ask()` runs the whole query; `askOne(object)` one object's part (an empty part for an
  // object the query leaves out); `add(answer, part)` puts a part to the answer. `lo`/`hi`
  // bound everything the query can reach, as Bullet bounds it.
  template <class Ask, class AskOne, class Add>
  const Answer& answerFor(const QueryKey<N>& k, Impl& m, const btVector3& lo, const btVector3& hi,
                          const btCollisionObject* self, Ask&& ask, AskOne&& askOne, Add&& add) {
    if (!(asked && key == k)) {
      key = k;
      asked = true;
      held = false;
      answer = ask();
      return answer;
    }
    collectRegion(m, lo, hi, self, now_);
    nowParts_.clear();
    bool changed = !held || now_.size() != objects.size();
    for (size_t i = 0; i < now_.size(); ++i) {
      const size_t before = held ? find(now_[i].object, i) : objects.size();
      if (before < objects.size() && sameState(objects[before], now_[i])) {
        nowParts_.push_back(std::move(parts[before]));
        changed = changed || before != i;
      } else {
        // Bullet's tests take objects they only read as non-const.
        nowParts_.push_back(askOne(const_cast<btCollisionObject*>(now_[i].object)));
        changed = true;
      }
    }
    objects.swap(now_);
    parts.swap(nowParts_);
    held = true;
    if (changed) {
      answer = Answer{};
      for (const Answer& p : parts) add(answer, p);
    }
    return answer;
  }

 private:
  // Where `o` stood last time: mostly at the same place in the order.
  size_t find(const btCollisionObject* o, size_t hint) const {
    if (hint < objects.size() && objects[hint].object == o) return hint;
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i].object == o) return i;
    return objects.size();
  }

  std::vector<RegionObject> now_;
  std::vector<Answer> nowParts_;
};

// A sweep's answer as the controller's mover reads it.
struct SweepAnswer {
  bool hit = false;
  float fraction = 1;
  Vec3 normal{};
};

// The first push-out probe of a move.
struct PenetrationAnswer {
  float deepest = 0;
  Vec3 normal{};
};

// One contact the controller's touch probe reported, before it is gathered.
struct ProbeContact {
  ColliderSlot* other = nullptr;
  Vec3 point{};
  Vec3 normal{};
  float gap = 0;
};

struct ControllerQueries {
  // Key: the probe's position.
  ObjectwiseQuery<3, PenetrationAnswer> penetration;
  // Key: start and motion. A move sweeps up to six times, standing still once; a sweep
  // asked anew takes the entry used longest ago.
  std::array<RepeatedQuery<6, SweepAnswer>, 2> sweeps;
  int nextSweep = 0;
  // Key: the probe's pose (origin, basis), radius, cylinder length and skin.
  ObjectwiseQuery<15, std::vector<ProbeContact>> touches;
};

// The stamp of the collision object behind `o` (0 for none of ours).
uint64_t stampOf(const btCollisionObject* o);

}  // namespace engine::physics_detail
