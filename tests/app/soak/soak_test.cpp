// Two simulated hours of the real workshop, played headless by the autoplay player (who
// stocks the tables, serves at the counter and the service stands, and spends what it
// earns), then a stroll out through the gate, with a fixed seed and a fixed frame time,
// watched every simulated second for the rules a healthy shop keeps
// (tests/app/soak/shop_watch.h). Each broken rule is reported with what broke, when and
// which object.
//
// Under AddressSanitizer every frame is many times slower, so a sanitizer build plays the
// first twenty minutes only (two earnings blocks), which fits the suite's time limit.
// RODADUA_SOAK_SEED=N in the environment plays another seed; the suite plays seed 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/walker.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "game/core/game_managers.h"
#include "tests/app/soak/shop_watch.h"

#if defined(__SANITIZE_ADDRESS__)
#define RODADUA_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RODADUA_SOAK_SANITIZED 1
#endif
#endif

namespace {

#ifdef RODADUA_SOAK_SANITIZED
constexpr double kPlaySeconds = 20 * 60;
#else
constexpr double kPlaySeconds = 2 * 60 * 60;
#endif
// The frame time of a phone at 30 frames a second; physics still steps at 0.02 s.
constexpr double kFrame = 1.0 / 30;
// The stroll at the end: this far beyond the gate and back inside, each way this long.
constexpr float kStrollMetres = 6.0f;
constexpr double kStrollLegSeconds = 20.0;

uint64_t soakSeed() {
  if (const char* s = std::getenv("RODADUA_SOAK_SEED"))
    if (auto n = engine::text::parseInt(s); n && *n >= 0) return static_cast<uint64_t>(*n);
  return 1;
}

std::string lines(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& l : list) out += "\n    " + l;
  return out;
}

// Walks the player some metres out through the gate, then back in.
void strollThroughTheGate(engine::World& world, const std::function<void(const std::function<void()>&)>& frame) {
  const game::GameManagers* manager = game::GameManagers::instance.get();
  const engine::GameObject* gate = manager ? manager->Gerbang.get() : nullptr;
  const engine::GameObject* player = world.findWithTag("Player");
  ASSERT_TRUE(gate && player) << "the workshop has no gate or no player";
  const engine::Vec3 at = gate->transform().position();
  app::Walker walker(world);
  float farthestOut = 0;
  for (const float along : {-kStrollMetres, kStrollMetres}) {
    walker.walkTo({at.x, 0, at.z + along}, 0.5f);
    for (long i = 0, n = std::lround(kStrollLegSeconds / kFrame); i < n; ++i)
      frame([&] {
        if (walker.step(*player) != app::Walker::State::Walking) walker.stop();
        farthestOut = std::max(farthestOut, at.z - player->transform().position().z);
      });
  }
  walker.stop();
  // The street lies south of the gate (toward -Z).
  EXPECT_GT(farthestOut, kStrollMetres / 2) << "the stroll never got out through the gate";
}

TEST(SoakTest, TwoHoursOfPlayKeepEveryRuleOfAHealthyShop) {
  engine::log::setConsole(false);
  engine::ScopedPrefs prefs;
  engine::World world;
  world.random().seed(soakSeed());
  engine::scene::SceneLoader loader{RODADUA_SOURCE_DIR "/scenes"};
  loader.registerScenes(world);
  world.loadScene("Workshop");
  ASSERT_EQ(world.sceneName(), "Workshop");

  app::Autoplay autoplay(world);
  soak::ShopWatch watch(world);
  auto frame = [&](const std::function<void()>& player) {
    player();
    watch.beforeTick();
    world.tick(kFrame);
    watch.afterTick();
  };
  for (long i = 0, n = std::lround(kPlaySeconds / kFrame); i < n; ++i) frame([&] { autoplay.step(); });
  // The day ends with a stroll out through the gate and back, as a player might take: the
  // street beyond it must hold the player up.
  strollThroughTheGate(world, frame);
  watch.finish();

  std::string summary;
  for (const std::string& l : autoplay.summary()) summary += l + "\n";
  std::cout << summary << "Soak (seed " << soakSeed() << "): " << watch.census() << "\n";
  RecordProperty("summary", autoplay.summary().front());

  for (soak::Rule rule : soak::kRules)
    EXPECT_EQ(watch.breaks(rule), 0u) << soak::describe(rule) << ": broken " << watch.occurrences(rule)
                                      << " time(s), seen at " << watch.breaks(rule) << " check(s); first:"
                                      << lines(watch.messages(rule));
  // Two hours in a row of a shop that earns: a block per ten minutes, each checked above.
  EXPECT_EQ(watch.blocks().size(), static_cast<size_t>(std::lround(kPlaySeconds / soak::ShopWatch::kBlockSeconds)));
}

}  // namespace
