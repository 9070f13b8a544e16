// Looking a component up by its kind: the first or every one on an active object, in
// creation order, whatever was made, switched off or removed between two looks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

namespace {

using engine::World;

class Till : public engine::Behaviour<Till> {};
// A kind of till: looking for tills finds it too.
class CardTill : public engine::Behaviour<CardTill, Till> {};
class Shelf : public engine::Behaviour<Shelf> {};
// Nothing can be a kind of drawer.
class Drawer final : public engine::Behaviour<Drawer> {};
// A side a component may have besides being one.
class Ringing {
 public:
  virtual ~Ringing() = default;
};
class Bell : public engine::Behaviour<Bell>, public Ringing {};

template <class T>
std::vector<std::string> namesOf(const std::vector<T*>& found) {
  std::vector<std::string> out;
  for (T* c : found) out.push_back(c->gameObject().name);
  return out;
}

TEST(FindComponents, FindsEveryOneOfAKindAndItsKindsInCreationOrder) {
  World world;
  world.createObject("a").addComponent<Till>();
  world.createObject("shelf").addComponent<Shelf>();
  world.createObject("b").addComponent<CardTill>();
  EXPECT_EQ(namesOf(world.findComponents<Till>()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(namesOf(world.findComponents<CardTill>()), (std::vector<std::string>{"b"}));
  EXPECT_EQ(world.findComponent<Till>()->gameObject().name, "a");
  // Made after the last look, it is found by the next.
  world.createObject("c").addComponent<Till>();
  EXPECT_EQ(namesOf(world.findComponents<Till>()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(FindComponents, AnObjectAnswersForTheExactClassItsBasesAFinalClassAndASide) {
  World world;
  auto& counter = world.createObject("counter");
  auto& shelf = counter.addComponent<Shelf>();
  auto& card = counter.addComponent<CardTill>();
  auto& till = counter.addComponent<Till>();
  auto& bell = counter.addComponent<Bell>();
  auto& drawer = counter.addComponent<Drawer>();
  EXPECT_EQ(counter.getComponent<Shelf>(), &shelf);
  EXPECT_EQ(counter.getComponent<Till>(), &card);  // the kind of till comes first
  EXPECT_EQ(counter.getComponent<CardTill>(), &card);
  EXPECT_EQ(counter.getComponents<Till>(), (std::vector<Till*>{&card, &till}));
  EXPECT_EQ(counter.getComponent<Drawer>(), &drawer);
  EXPECT_EQ(counter.getComponent<Ringing>(), static_cast<Ringing*>(&bell));
  EXPECT_EQ(counter.getComponent<const Bell>(), &bell);

  auto& bare = world.createObject("bare");
  bare.addComponent<Shelf>();
  bare.addComponent<Till>();
  EXPECT_EQ(bare.getComponent<Drawer>(), nullptr);
  EXPECT_EQ(bare.getComponent<CardTill>(), nullptr);
  EXPECT_EQ(bare.getComponent<Ringing>(), nullptr);
  // A removed one is not found, whichever way it is asked for.
  world.destroy(drawer);
  world.destroy(card);
  EXPECT_EQ(counter.getComponent<Drawer>(), nullptr);
  EXPECT_EQ(counter.getComponent<Till>(), &till);
  EXPECT_EQ(world.findComponent<Drawer>(), nullptr);
}

TEST(FindComponents, PassesOverInactiveObjectsUntilTheyAreActiveAgain) {
  World world;
  auto& first = world.createObject("first");
  first.addComponent<Till>();
  world.createObject("second").addComponent<Till>();
  first.setActive(false);
  EXPECT_EQ(world.findComponent<Till>()->gameObject().name, "second");
  first.setActive(true);
  EXPECT_EQ(world.findComponent<Till>()->gameObject().name, "first");
}

TEST(FindComponents, ARemovedComponentIsGoneAtOnceAndStaysGoneAfterTheFrame) {
  World world;
  auto& a = world.createObject("a");
  auto& till = a.addComponent<Till>();
  world.createObject("b").addComponent<Till>();
  EXPECT_EQ(world.findComponents<Till>().size(), 2u);
  world.destroy(till);
  EXPECT_EQ(namesOf(world.findComponents<Till>()), (std::vector<std::string>{"b"}));
  world.tick(0.016);
  EXPECT_EQ(namesOf(world.findComponents<Till>()), (std::vector<std::string>{"b"}));
  world.createObject("c").addComponent<Till>();
  EXPECT_EQ(namesOf(world.findComponents<Till>()), (std::vector<std::string>{"b", "c"}));
}

TEST(FindComponents, OneMadeBetweenTwoLooksIsFoundThoughAnEarlierOneWentMeanwhile) {
  World world;
  world.createObject("a").addComponent<Shelf>();
  auto& gone = world.createObject("gone");
  gone.addComponent<Shelf>();
  EXPECT_EQ(world.findComponents<Shelf>().size(), 2u);
  // Made while nobody looks, and an earlier one removed at the end of the frame: the
  // world's list closes up, and the next look still finds the new one.
  world.createObject("b").addComponent<Shelf>();
  world.destroy(gone);
  world.tick(0.016);
  EXPECT_EQ(namesOf(world.findComponents<Shelf>()), (std::vector<std::string>{"a", "b"}));
}

TEST(FindComponents, AClearedSceneHoldsNone) {
  World world;
  world.createObject("a").addComponent<Till>();
  EXPECT_NE(world.findComponent<Till>(), nullptr);
  world.clearScene();
  EXPECT_EQ(world.findComponent<Till>(), nullptr);
  world.createObject("b").addComponent<Till>();
  EXPECT_EQ(namesOf(world.findComponents<Till>()), (std::vector<std::string>{"b"}));
}

}  // namespace
