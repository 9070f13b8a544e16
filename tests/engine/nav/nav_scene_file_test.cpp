// Navigation from a scene file: the agent's and the source's designer fields by name, and
// the scene's "navigation" settings block sizing the mesh.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/scene_loader.h"
#include "tests/engine/nav/nav_fixture.h"

namespace {

using engine::NavMeshAgent;
using engine::Vec3;

// The block is spliced in as raw JSON, so the caller passes a complete JSON value. The floor's top
// lies at y = 0 (-0.1 + 0.2 / 2), and the unwalkable table fills x -3 to 3 and z -0.3 to 0.3,
// between the shopper at z = -3 and the goals at z = 3.
std::string shopScene(const std::string& navigationBlock) {
  return R"({
    "settings": {"navigation": )" + navigationBlock + R"(},
    "objects": [
      {"name": "Floor", "transform": {"position": [0, -0.1, 0]},
       "components": {"NavMeshSource": {"size": [20, 0.2, 20]}}},
      {"name": "Meja", "transform": {"position": [0, 0.4, 0]},
       "components": {"NavMeshSource": {"size": [6, 0.8, 0.6], "walkable": false}}},
      {"name": "Shopper", "transform": {"position": [0, 0, -3]},
       "components": {"NavMeshAgent": {"speed": 5, "acceleration": 20, "stoppingDistance": 0.5,
                                       "updateRotation": false, "priority": 10}}}
    ]
  })";
}

class SceneFile : public navtest::NavFloor {
 protected:
  // The scene file lives in memory under "Shop.json", which has to match the path the loader asks
  // for when the scene is called "Shop"; other paths yield nullopt.
  void load(const std::string& navigationBlock) {
    std::map<std::string, std::string> files{{"Shop.json", shopScene(navigationBlock)}};
    engine::scene::SceneLoader loader(
        [files](const std::string& path) -> std::optional<std::string> {
          auto it = files.find(path);
          if (it == files.end()) return std::nullopt;
          return it->second;
        },
        {"Shop"});
    loader.registerScenes(world);
    world.loadScene("Shop");
  }
  // Valid only after load, which creates the "Shopper" object both lookups rely on.
  NavMeshAgent& shopper() { return *world.find("Shopper")->getComponent<NavMeshAgent>(); }
};

TEST_F(SceneFile, AgentFieldsAndTheNavigationBlockComeFromTheFile) {
  load(R"({"agentRadius": 0.5, "agentHeight": 1.6})");
  NavMeshAgent& a = shopper();
  EXPECT_EQ(a.speed, 5);
  EXPECT_EQ(a.acceleration, 20);
  EXPECT_EQ(a.stoppingDistance, 0.5f);
  EXPECT_FALSE(a.updateRotation);
  EXPECT_EQ(a.priority, 10);

  // Past the floor's edge, the nearest point keeps the scene's agent radius from it.
  ASSERT_TRUE(a.SetDestination({13, 0, 0}));
  EXPECT_EQ(nav().settings().agentRadius, 0.5f);
  EXPECT_EQ(nav().settings().agentHeight, 1.6f);
  // The floor ends at x = 10, half its size of 20, so the goal at 13 is pulled back to about 9.5.
  EXPECT_NEAR(a.destination().x, 10 - 0.5f, 0.12);

  ASSERT_TRUE(a.SetDestination({0, 0, 3}));
  walk(a);
  EXPECT_NEAR(flatDistance(a.transform().position(), {0, 0, 3}), 0.5, 0.05);
  // The scene gives no rotation and updateRotation is false, so the detour round the table must
  // leave the shopper unturned.
  EXPECT_EQ(a.transform().rotation(), engine::Quat::identity());
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(SceneFile, ABadNavigationBlockIsReportedOnceAndTheDefaultsServe) {
  load(R"({"agentRadius": "wide"})");
  ASSERT_TRUE(shopper().SetDestination({0, 0, 3}));
  // Compared with a freshly built NavSettings rather than a number, so the test still holds when
  // the default changes.
  EXPECT_EQ(nav().settings().agentRadius, engine::NavSettings{}.agentRadius);
  EXPECT_EQ(logs.texts(engine::LogLevel::Error).size(), 1u);
  walk(shopper());
  EXPECT_NEAR(flatDistance(shopper().transform().position(), {0, 0, 3}), 0.5, 0.05);
}

TEST_F(SceneFile, ACrowdMadeSmallerThanItsWalkersGrowsAndAllOfThemWalk) {
  load(R"({"crowdCapacity": 2})");
  ASSERT_TRUE(shopper().SetDestination({3, 0, 3}));
  EXPECT_EQ(nav().settings().crowdCapacity, 2);
  world.runFrames(30, navtest::kFrame);
  // Three more than the crowd was made for join while the first walks.
  std::vector<NavMeshAgent*> more;
  for (int i = 0; i < 3; ++i) {
    // Starts at x = -3, -1.5 and 0, each bound for z = 6 with the table in between.
    more.push_back(&agent({-3.0f + 1.5f * static_cast<float>(i), 0, -6}, "Late" + std::to_string(i)));
    more.back()->SetDestination({-3.0f + 1.5f * static_cast<float>(i), 0, 6});
  }
  world.runSeconds(8, navtest::kFrame);
  EXPECT_NEAR(flatDistance(shopper().transform().position(), {3, 0, 3}), 0.5, 0.05);
  // These agents do not get the file's stoppingDistance, so they must end within 0.1 of their
  // goals.
  for (NavMeshAgent* a : more) EXPECT_LT(flatDistance(a->transform().position(), a->destination()), 0.1f);
  EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
