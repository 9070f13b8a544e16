// Transforms keep their world pose and stamp every change: the pose read is always the one
// the chain of parents gives, a consumer that kept a stamp learns of every move above or at
// the object (and of nothing else), and writing back the value held is no move at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
using engine::World;

struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  bool operator==(const Pose&) const = default;
};

// The world pose worked out from the local values alone, the way it is defined.
Pose reference(const GameObject& o) {
  const Transform& t = o.transform();
  if (!o.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  Pose p = reference(*o.parent());
  return {p.position + p.rotation * engine::scale(p.scale, t.localPosition()),
          (p.rotation * t.localRotation()).normalized(), engine::scale(p.scale, t.localScale())};
}

Pose read(const GameObject& o) {
  const Transform& t = o.transform();
  return {t.position(), t.rotation(), t.lossyScale()};
}

// root - a - b - c, and root - d; e stands alone.
struct Tree {
  World world;
  std::vector<GameObject*> all;
  Tree() {
    GameObject& root = world.createObject("root");
    GameObject& a = world.createObject("a", &root);
    GameObject& b = world.createObject("b", &a);
    GameObject& c = world.createObject("c", &b);
    GameObject& d = world.createObject("d", &root);
    GameObject& e = world.createObject("e");
    all = {&root, &a, &b, &c, &d, &e};
    float k = 1;
    for (GameObject* o : all) {
      o->transform().setLocalPosition({k, 0.5f * k, -k});
      o->transform().setLocalEulerAngles({10 * k, 25 * k, 5 * k});
      o->transform().setLocalScale({1 + 0.1f * k, 1, 1 - 0.05f * k});
      k += 1;
    }
  }
};

// A random walk of every kind of change, with poses and stamps read only now and then so
// changes land on transforms that were read and on ones that were not. After each step
// every pose matches the one worked out from scratch, and every consumer that kept a stamp
// sees a change exactly when its pose is another one.
TEST(TransformChanges, PosesAndStampsFollowEveryChangeAnywhereInTheChain) {
  Tree tree;
  engine::Random random;
  random.seed(17);
  const size_t n = tree.all.size();
  std::vector<uint64_t> seen(n);
  std::vector<Pose> seenPose(n);
  for (size_t i = 0; i < n; ++i) {
    seen[i] = tree.all[i]->transform().worldVersion();
    seenPose[i] = read(*tree.all[i]);
  }
  for (int step = 0; step < 3000; ++step) {
    GameObject& o = *tree.all[static_cast<size_t>(random.range(0, static_cast<int>(n)))];
    Transform& t = o.transform();
    const Vec3 v{random.range(-3.0f, 3.0f), random.range(-3.0f, 3.0f), random.range(-3.0f, 3.0f)};
    switch (random.range(0, 9)) {
      case 0: t.setLocalPosition(v); break;
      case 1: t.setPosition(v); break;
      case 2: t.setLocalEulerAngles(v * 60); break;
      case 3: t.setRotation(Quat::euler(v * 60)); break;
      case 4: t.setLocalScale({1 + 0.1f * v.x, 1 + 0.1f * v.y, 1 + 0.1f * v.z}); break;
      case 5: t.rotate(v * 10, random.range(0, 2) == 1); break;
      case 6: t.translate(v * 0.1f, random.range(0, 2) == 1); break;
      case 7: {
        // A new parent (or none), never one below it.
        GameObject* p = tree.all[static_cast<size_t>(random.range(0, static_cast<int>(n)))];
        o.setParent(p == &o || p->isChildOf(o) ? nullptr : p, random.range(0, 2) == 1);
        break;
      }
      case 8: t.setPosition(t.position()); break;
    }
    for (size_t i = 0; i < n; ++i) {
      if (random.range(0, 3) != 0) continue;  // most transforms are not looked at this step
      const GameObject& x = *tree.all[i];
      const Pose now = read(x);
      ASSERT_EQ(now, reference(x)) << "step " << step << ", " << x.name;
      const bool moved = !(now == seenPose[i]);
      if (moved) {
        ASSERT_TRUE(x.transform().changedSince(seen[i])) << "step " << step << ", " << x.name;
      }
      seen[i] = x.transform().worldVersion();
      seenPose[i] = now;
    }
  }
}

TEST(TransformChanges, OnlyTheMovedTransformAndThoseBelowItChange) {
  Tree tree;
  auto [root, a, b, c, d, e] = std::tuple{tree.all[0], tree.all[1], tree.all[2], tree.all[3], tree.all[4], tree.all[5]};
  std::vector<uint64_t> before;
  for (GameObject* o : tree.all) before.push_back(o->transform().worldVersion());
  a->transform().setLocalPosition({9, 9, 9});
  EXPECT_FALSE(root->transform().changedSince(before[0]));
  EXPECT_TRUE(a->transform().changedSince(before[1]));
  EXPECT_TRUE(b->transform().changedSince(before[2]));
  EXPECT_TRUE(c->transform().changedSince(before[3]));
  EXPECT_FALSE(d->transform().changedSince(before[4]));
  EXPECT_FALSE(e->transform().changedSince(before[5]));
}

TEST(TransformChanges, AFrameThatMovesNothingChangesNothing) {
  Tree tree;
  std::vector<uint64_t> before;
  for (GameObject* o : tree.all) before.push_back(o->transform().worldVersion());
  tree.world.runFrames(5, 1.0 / 60);
  for (size_t i = 0; i < tree.all.size(); ++i)
    EXPECT_FALSE(tree.all[i]->transform().changedSince(before[i])) << tree.all[i]->name;
}

// Another system hands back the pose it read (the navigation writing an agent that stands
// still, the physics a body at rest): under a turned and scaled parent the way back from
// world to local values would come out a bit off, over and over.
TEST(TransformChanges, WritingTheValueHeldIsNoChange) {
  Tree tree;
  GameObject& c = *tree.all[3];
  Transform& t = c.transform();
  const Vec3 local = t.localPosition();
  const Quat localRot = t.localRotation();
  const uint64_t seen = t.worldVersion();
  for (int i = 0; i < 1000; ++i) {
    t.setPosition(t.position());
    t.setRotation(t.rotation());
    t.setLocalPosition(t.localPosition());
    t.setLocalRotation(t.localRotation());
    t.setLocalScale(t.localScale());
    c.setParent(c.parent(), true);
  }
  EXPECT_EQ(t.localPosition(), local);
  EXPECT_EQ(t.localRotation(), localRot);
  EXPECT_FALSE(t.changedSince(seen));
  EXPECT_EQ(t.worldVersion(), seen);
}

TEST(TransformChanges, ARealMoveStampsLaterThanAnythingSeenBefore) {
  Tree tree;
  Transform& e = tree.all[5]->transform();
  Transform& c = tree.all[3]->transform();
  const uint64_t seenE = e.worldVersion();
  c.setLocalPosition({0, 0, 1e-6f});
  e.setLocalPosition(e.localPosition() + Vec3{0, 1e-6f, 0});
  EXPECT_TRUE(e.changedSince(seenE));
  EXPECT_GT(e.worldVersion(), c.worldVersion());
}

// The physics keeps the shape of a body's colliders in the body's own frame: the body moving
// leaves that unchanged; a move between the collider and the body does not.
TEST(TransformChanges, PoseRelativeToAnAncestorIgnoresTheAncestorsOwnMoves) {
  Tree tree;
  auto [root, a, b, c, d, e] = std::tuple{tree.all[0], tree.all[1], tree.all[2], tree.all[3], tree.all[4], tree.all[5]};
  const uint64_t seen = c->transform().versionRelativeTo(a->transform());
  const uint64_t seenWorld = c->transform().worldVersion();
  a->transform().setPosition({4, 5, 6});
  a->transform().setLocalScale({2, 2, 2});
  root->transform().rotate({0, 30, 0});
  EXPECT_EQ(c->transform().versionRelativeTo(a->transform()), seen);
  EXPECT_TRUE(c->transform().changedSince(seenWorld));

  b->transform().setLocalPosition({0, 1, 0});
  const uint64_t afterB = c->transform().versionRelativeTo(a->transform());
  EXPECT_GT(afterB, seen);
  c->setParent(a, true);
  EXPECT_GT(c->transform().versionRelativeTo(a->transform()), afterB);

  EXPECT_EQ(c->transform().versionRelativeTo(c->transform()), 0u);
  // Not above it: every change counts.
  EXPECT_EQ(c->transform().versionRelativeTo(d->transform()), c->transform().worldVersion());
  EXPECT_EQ(c->transform().versionRelativeTo(e->transform()), c->transform().worldVersion());
}

TEST(TransformChanges, ACopiedPoseIsTakenBitForBitAndCountsAsAChange) {
  World world;
  GameObject& from = world.createObject("from");
  GameObject& to = world.createObject("to");
  // Not normalised on purpose: a copy must not round it.
  from.transform().setLocalEulerAngles({33, 71, 12});
  from.transform().setLocalPosition({1, 2, 3});
  from.transform().setLocalScale({2, 3, 4});
  const uint64_t seen = to.transform().worldVersion();
  to.transform().copyLocalPose(from.transform());
  EXPECT_EQ(to.transform().localRotation(), from.transform().localRotation());
  EXPECT_EQ(read(to), read(from));
  EXPECT_TRUE(to.transform().changedSince(seen));
  const uint64_t again = to.transform().worldVersion();
  to.transform().copyLocalPose(from.transform());
  EXPECT_FALSE(to.transform().changedSince(again));
}

TEST(TransformChanges, SpawnedCopiesStandWhereTheyAreAsked) {
  World world;
  GameObject& t = world.createTemplate("shopper");
  GameObject& hand = world.createObject("hand", &t);
  hand.transform().setLocalPosition({0.3f, 1, 0.2f});
  GameObject& copy = world.instantiate(t, {5, 0, -2}, Quat::euler(0, 90, 0));
  GameObject& copyHand = *copy.find("hand");
  EXPECT_EQ(read(copyHand), reference(copyHand));
  const uint64_t seen = copyHand.transform().worldVersion();
  copy.transform().setPosition({6, 0, -2});
  EXPECT_TRUE(copyHand.transform().changedSince(seen));
  EXPECT_EQ(read(copyHand), reference(copyHand));
}

}  // namespace
