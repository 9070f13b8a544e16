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
