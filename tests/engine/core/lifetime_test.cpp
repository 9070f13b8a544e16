// Removal, references and spawning: what lives, what reads as gone, and when.
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Ref;
using engine::World;

class Counter : public engine::Behaviour<Counter> {
 public:
  int updates = 0;
  // Points at an int in the test, so removals can still be counted once the component is gone. The
  // int must outlive the component's last call; null switches the counting off.
  int* destroyed = nullptr;
  int* updatesOut = nullptr;  // survives the component
  void update() override {
    ++updates;
    if (updatesOut) ++*updatesOut;
  }
  void onDestroy() override {
    if (destroyed) ++*destroyed;
  }
};

// Holds references into its own object's subtree, as a shopper holds its emote child.
class Linker : public engine::Behaviour<Linker> {
 public:
  ObjectRef child;
  Ref<Counter> counter;
  ObjectRef outside;
  std::vector<ObjectRef> list;
};

// Destroying an object only marks it: references and tag lookups still find it until the next tick
// ends. After that tick o and c dangle, so the test asks only ref and the world.
TEST(Removal, TakesEffectAtTheEndOfTheFrame) {
  World world;
  auto& o = world.createObject("shopper");
  o.setTag("Customer");
  auto& c = o.addComponent<Counter>();
  ObjectRef ref(o);
  world.tick(0.016);
  ASSERT_EQ(c.updates, 1);

  world.destroy(o);
  EXPECT_TRUE(ref.alive()) << "still alive until the end of the frame";
  EXPECT_EQ(world.findWithTag("Customer"), &o);
  world.tick(0.016);
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(world.findWithTag("Customer"), nullptr);
}

TEST(Removal, RequestedDuringAFrameStillGetsTheFramesCalls) {
  World world;
  class Killer : public engine::Behaviour<Killer> {
   public:
    ObjectRef victim;
    void update() override { world().destroy(*victim); }
  };
  auto& k = world.createObject("k");
  auto& v = world.createObject("v");
  // Kept in the test because the Counter is already gone when the count is read. A removal asked
  // for during update is carried out at the end of that same tick, so one tick is enough for vref
  // to read as gone.
  int victimUpdates = 0;
  v.addComponent<Counter>().updatesOut = &victimUpdates;
  k.addComponent<Killer>().victim = v;
  ObjectRef vref(v);
  world.tick(0.016);
  EXPECT_EQ(victimUpdates, 1) << "the victim comes later in creation order and still updates";
  EXPECT_FALSE(vref.alive());
}

// The earlier deadline wins. With 0.05 s frames the object is alive at 0.45 s and gone by 0.55 s,
// so the 0.5 s request replaced the 1.0 s one.
TEST(Removal, TwiceAndWithADelay) {
  World world;
  int destroyed = 0;
  auto& o = world.createObject("o");
  o.addComponent<Counter>().destroyed = &destroyed;
  ObjectRef ref(o);
  world.destroy(o, 1.0);
  world.destroy(o, 0.5);
  world.runSeconds(0.45, 0.05);
  EXPECT_TRUE(ref.alive());
  world.runSeconds(0.1, 0.05);
  EXPECT_FALSE(ref.alive());
  // Runs past the first request's 1.0 s deadline, which must find nothing left to remove:
  // onDestroy has run once, not twice.
  world.runSeconds(1.0, 0.05);
  EXPECT_EQ(destroyed, 1);
}

TEST(Removal, TakesChildrenAndTheirComponents) {
  World world;
  auto& parent = world.createObject("p");
  auto& child = world.createObject("c", &parent);
  // Refers to a component on the child, so it reads as gone only if removing the parent reaches
  // down through the child to what the child carries.
  Ref<Counter> counter(child.addComponent<Counter>());
  world.destroy(parent);
  world.tick(0.016);
  EXPECT_FALSE(counter.alive());
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(References, UsingAnAbsentOneIsALoggedFailureNotACrash) {
  World world;
  engine::LogCapture log;
  engine::log::setConsole(false);
  class User : public engine::Behaviour<User> {
   public:
    ObjectRef target;
    int reached = 0;
    void update() override {
      // The target is never set, so this use fails and ends the handler before reached is
      // incremented. The world logs the failure under the class and handler name, then calls the
      // next component.
      target->setActive(false);
      ++reached;
    }
  };
  auto& o = world.createObject("o");
  auto& u = o.addComponent<User>();
  auto& after = world.createObject("after").addComponent<Counter>();
  world.tick(0.016);
  EXPECT_EQ(u.reached, 0);
  EXPECT_EQ(after.updates, 1) << "the next component is still called";
  ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(log.texts()[0],
            "User.Update: missing reference (the object was removed or never set)");
}

TEST(References, AnIndexOutsideAListStopsTheHandler) {
  World world;
  engine::LogCapture log;
  engine::log::setConsole(false);
  class Indexer : public engine::Behaviour<Indexer> {
   public:
    std::vector<int> values{1, 2, 3};
    int after = 0;
    void update() override {
      // A list of three has indices 0 to 2, so 3 is the first one outside. engine::at checks the
      // index before anything is written, and the failure skips the increment below.
      engine::at(values, 3) = 7;
      ++after;
    }
  };
  auto& ix = world.createObject("o").addComponent<Indexer>();
  world.tick(0.016);
  EXPECT_EQ(ix.after, 0);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Indexer.Update: index 3 is outside a list of 3"}));
}

// Copying a template copies its whole subtree, then decides for each reference: one to an object
// or component inside the template moves to the matching one in the copy, and one to anything
// outside stays as it was.
TEST(Spawning, DeepCopiesAndPointsInnerReferencesAtTheCopy) {
  World world;
  auto& tpl = world.createTemplate("Shopper");
  tpl.setTag("Customer");
  auto& emote = world.createObject("Emote", &tpl);
  emote.transform().setLocalPosition({0, 2, 0});
  auto& tplCounter = emote.addComponent<Counter>();
  auto& door = world.createObject("Door");
  auto& link = tpl.addComponent<Linker>();
  link.child = emote;
  link.counter = tplCounter;
  link.outside = door;
  // Mixes an inner and an outer reference, so each entry has to be decided by itself: in a copy,
  // entry 0 becomes that copy's Emote while entry 1 is still the one Door.
  link.list = {ObjectRef(emote), ObjectRef(door)};
  EXPECT_EQ(world.findWithTag("Customer"), nullptr) << "templates are not in the scene";

  GameObject& a = world.instantiate(tpl, {5, 0, 0}, engine::Quat::identity());
  GameObject& b = world.instantiate(tpl, {-5, 0, 0}, engine::Quat::identity());
  auto* la = a.getComponent<Linker>();
  auto* lb = b.getComponent<Linker>();
  ASSERT_TRUE(la && lb);
  EXPECT_EQ(la->child.get(), a.find("Emote"));
  EXPECT_EQ(lb->child.get(), b.find("Emote"));
  EXPECT_EQ(la->counter.get(), a.find("Emote")->getComponent<Counter>());
  EXPECT_EQ(la->outside.get(), &door) << "references outside the template are kept";
  EXPECT_EQ(la->list[0].get(), a.find("Emote"));
  EXPECT_EQ(la->list[1].get(), &door);
  // The child keeps its local offset under the placed root: {5, 0, 0} plus {0, 2, 0} gives {5, 2,
  // 0}.
  EXPECT_EQ(a.find("Emote")->transform().position(), (engine::Vec3{5, 2, 0}));
  EXPECT_EQ(world.findAllWithTag("Customer"), (std::vector<GameObject*>{&a, &b}));
}

TEST(Spawning, StartsInTheFollowingFrame) {
  World world;
  auto& tpl = world.createTemplate("T");
  tpl.addComponent<Counter>();
  class Spawner : public engine::Behaviour<Spawner> {
   public:
    ObjectRef tpl;
    Counter* spawned = nullptr;
    void update() override {
      // Spawns once only, in the first update. The new Counter is neither started nor updated in
      // the frame that made it; both happen in the second tick.
      if (!spawned) spawned = world().instantiate(*tpl).getComponent<Counter>();
    }
  };
  auto& s = world.createObject("s").addComponent<Spawner>();
  // Must be set before the first tick, because update dereferences it and an unset reference would
  // stop the handler.
  s.tpl = tpl;
  world.tick(0.016);
  ASSERT_NE(s.spawned, nullptr);
  EXPECT_FALSE(s.spawned->started());
  EXPECT_EQ(s.spawned->updates, 0);
  world.tick(0.016);
  EXPECT_TRUE(s.spawned->started());
  EXPECT_EQ(s.spawned->updates, 1);
}

TEST(Activation, InactiveObjectsAreSkippedAndWokenOnActivation) {
  World world;
  auto& o = world.createObject("o");
  o.setTag("Meja");
  o.setActive(false);
  // Added while the object is already off, so the first tick passes it over; after setActive(true)
  // the next tick updates it with no further setup.
  auto& c = o.addComponent<Counter>();
  world.tick(0.016);
  EXPECT_EQ(c.updates, 0);
  EXPECT_EQ(world.findWithTag("Meja"), nullptr);
  o.setActive(true);
  world.tick(0.016);
  EXPECT_EQ(c.updates, 1);
  EXPECT_EQ(world.findWithTag("Meja"), &o);
}

TEST(Tags, LookupsReturnActiveObjectsInCreationOrder) {
  World world;
  auto& a = world.createObject("a");
  auto& b = world.createObject("b");
  auto& c = world.createObject("c");
  // Tagged in the order c, a, b to show that results follow object creation instead: a comes
  // before c, and the inactive b is left out.
  c.setTag("Meja");
  a.setTag("Meja");
  b.setTag("Meja");
  b.setActive(false);
  EXPECT_EQ(world.findAllWithTag("Meja"), (std::vector<GameObject*>{&a, &c}));
  // Retagging counts at once, without a tick, so c becomes the first match.
  a.setTag("Untagged");
  EXPECT_EQ(world.findWithTag("Meja"), &c);
}

TEST(Scenes, NothingSurvivesASceneChange) {
  World world;
  int built = 0;
  world.registerScene("A", [&](World& w) {
    ++built;
    w.createObject("thing").setTag("Player");
  });
  world.registerScene("B", [&](World& w) { w.createObject("other"); });
  world.loadScene("A");
  ObjectRef thing(world.findWithTag("Player"));
  ASSERT_TRUE(thing.alive());
  // Called outside a tick, the change is complete on return: the old scene's objects are gone, and
  // a reference to one reads as gone instead of dangling.
  world.loadScene("B");
  EXPECT_FALSE(thing.alive());
  EXPECT_EQ(world.sceneName(), "B");
  EXPECT_EQ(world.find("other")->name, "other");

  // Capturing starts after the two good loads, so the exact comparison below covers the failed
  // load alone.
  engine::LogCapture log;
  engine::log::setConsole(false);
  // An unknown name is logged and leaves the current scene's name in place, so B is still
  // reported.
  world.loadScene("Nowhere");
  EXPECT_EQ(world.sceneName(), "B");
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Scene \"Nowhere\" is not known."}));
}

}  // namespace
