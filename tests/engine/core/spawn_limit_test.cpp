// A scene that spawns without end: the world refuses spawns past its limit, says so once, and
// the frame goes on.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"

namespace {

using engine::World;

constexpr size_t kMax = World::kMaxSceneObjects;
const std::string kFull = "Scene \"Gudang\" holds 20000 objects, and one scene may hold 20000: further spawns are refused.";

// Spawns `perFrame` copies of a template each frame, counting those it got.
class Spawner : public engine::Behaviour<Spawner> {
 public:
  const engine::GameObject* original = nullptr;
  int perFrame = 1;
  int spawned = 0;
  void update() override {
    for (int i = 0; i < perFrame; ++i) {
      world().instantiate(*original);
      ++spawned;
    }
  }
};

// A template that spawns a copy of itself each frame, as a restock point listing its own
// template among its goods would.
class Breeder : public engine::Behaviour<Breeder> {
 public:
  const engine::GameObject* original = nullptr;
  void update() override { world().instantiate(*original); }
};

// A template that spawns a copy of itself as soon as it is created.
class SpawnsOnCreation : public engine::Behaviour<SpawnsOnCreation> {
 public:
  const engine::GameObject* original = nullptr;
  void awake() override { world().instantiate(*original); }
};

class SpawnLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    world.registerScene("Gudang", [](World&) {});
    world.registerScene("Lain", [](World&) {});
    world.loadScene("Gudang");
  }
  engine::GameObject& crateTemplate(int children = 0) {
    auto& t = world.createTemplate("Crate");
    for (int i = 0; i < children; ++i) world.createObject("Part", &t);
    return t;
  }
  World world;
  engine::LogCapture log;
};

TEST_F(SpawnLimit, SpawnsPastTheLimitAreRefusedSaidOnceAndAllowedAgainOnceThereIsRoom) {
  auto& spawner = world.createObject("Spawner").addComponent<Spawner>();
  spawner.original = &crateTemplate();
  spawner.perFrame = 1000;
  world.runFrames(25, 0.02);
  EXPECT_EQ(world.sceneObjectCount(), kMax);
  EXPECT_EQ(spawner.spawned, static_cast<int>(kMax - 1));
  EXPECT_EQ(log.texts(), std::vector<std::string>{kFull});

  // Room made by removals is room again; the scene said its piece already.
  auto crates = world.roots();
  for (size_t i = 1; i <= 10; ++i) world.destroy(*crates[i]);
  world.runFrames(1, 0.02);
  EXPECT_EQ(world.sceneObjectCount(), kMax - 10);
  world.runFrames(1, 0.02);
  EXPECT_EQ(world.sceneObjectCount(), kMax);
  EXPECT_EQ(spawner.spawned, static_cast<int>(kMax - 1 + 10));
  EXPECT_EQ(log.texts(), std::vector<std::string>{kFull});
}

TEST_F(SpawnLimit, ACopyThatWouldNotFitIsRefusedWhole) {
  auto& small = crateTemplate();
  for (size_t i = 0; i < kMax - 3; ++i) world.instantiate(small);
  auto& bigger = world.createTemplate("Rak");
  for (int i = 0; i < 4; ++i) world.createObject("Papan", &bigger);
  EXPECT_THROW(world.instantiate(bigger), engine::SpawnRefused);
  EXPECT_EQ(world.sceneObjectCount(), kMax - 3);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"Scene \"Gudang\" holds 19997 objects, and one scene may hold "
                                                  "20000: further spawns are refused."});
  world.instantiate(small);
  EXPECT_EQ(world.sceneObjectCount(), kMax - 2);
}

TEST_F(SpawnLimit, ATemplateThatSpawnsItselfStopsAtTheLimitAndTheFrameGoesOn) {
  auto& t = world.createTemplate("Rak");
  t.addComponent<Breeder>().original = &t;
  world.instantiate(t);
  // It doubles every frame: past 20000 within 15 frames.
  world.runFrames(30, 0.02);
  EXPECT_EQ(world.sceneObjectCount(), kMax);
  EXPECT_EQ(log.texts(), std::vector<std::string>{kFull});
  EXPECT_EQ(world.time().frameCount, 30);
}

TEST_F(SpawnLimit, SpawningOnCreationStopsAtItsDepthInsteadOfExhaustingTheStack) {
  auto& t = world.createTemplate("Rak");
  t.addComponent<SpawnsOnCreation>().original = &t;
  world.instantiate(t);
  // The copy spawned from outside, then one for each level the world allows.
  EXPECT_EQ(world.sceneObjectCount(), 1u + World::kMaxSpawnNesting);
  EXPECT_EQ(log.texts(), std::vector<std::string>{
                             "Scene \"Gudang\": objects spawned when created spawn others 64 levels deep (a "
                             "template that spawns itself?): deeper spawns are refused."});
  world.runFrames(2, 0.02);
}

TEST_F(SpawnLimit, ANewSceneStartsEmptyAndSaysItAgain) {
  for (const char* scene : {"Lain", "Gudang"}) {
    world.loadScene(scene);
    auto& small = crateTemplate();
    for (size_t i = 0; i < kMax; ++i) world.instantiate(small);
    EXPECT_THROW(world.instantiate(small), engine::SpawnRefused);
    EXPECT_THROW(world.instantiate(small), engine::SpawnRefused);
  }
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "Scene \"Lain\" holds 20000 objects, and one scene may hold 20000: further spawns are refused.",
                             kFull}));
}

}  // namespace
