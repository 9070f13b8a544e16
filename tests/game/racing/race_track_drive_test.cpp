// Every track of "Track" with each candidate opponent, seeded: the opponent drives its
// waypoint loop from "Go!" to the finish within the race time below, never drops below
// the road and keeps its roll within 15 degrees except while crashed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/race_manager.h"

namespace {

constexpr double kFrame = 0.02;
// The opponents finish in about 25 s (measured with the driver's body turn taking
// effect); one that needs more than this has lost its way.
constexpr double kRaceSeconds = 60;

struct Outcome {
  int track = -1, opponent = -1;
  double finishedAt = -1;
  float lowest = 1e9f, worstRoll = 0;
  std::string end;
};

Outcome race(uint64_t seed, bool full) {
  engine::ScopedPrefs prefs;
  engine::LogCapture logs;
  engine::World world;
  engine::scene::SceneLoader loader{std::string(RODADUA_SOURCE_DIR) + "/scenes"};
  world.registerScene("Track", [&](engine::World& w) { loader.load(w, "Track"); });
  world.random().seed(seed);
  world.loadScene("Track");
  world.tick(kFrame);
  Outcome r;
  auto* manager = world.findComponent<game::GameManagerRace>();
  if (!manager || !manager->opponent()) return r;
  r.track = manager->chosenTrack();
  const std::string name = manager->opponent()->name;
  r.opponent = name.find("LawanBalap2") != std::string::npos ? 1 : 0;
  if (!full) return r;
  engine::GameObject& bike = *manager->opponent();
  auto* control = bike.getComponent<game::AIBikeControl>();
  world.runSeconds(4.5, kFrame);
  for (double t = 0; t < kRaceSeconds; t += kFrame) {
    world.tick(kFrame);
    const engine::Vec3 p = bike.transform().position();
    r.lowest = std::min(r.lowest, p.y);
    if (!control->crash) {
      const float roll = bike.transform().eulerAngles().z;
      r.worstRoll = std::max(r.worstRoll, std::min(roll, 360 - roll));
    }
    if (world.time().timeScale == 0) {
      r.finishedAt = t;
      break;
    }
  }
  r.end = engine::text::fromVec3(bike.transform().position());
  return r;
}

TEST(TrackDrive, EveryOpponentFinishesEveryTrackUprightAndOnTheRoad) {
  std::map<std::pair<int, int>, uint64_t> seeds;
  for (uint64_t s = 1; s < 60 && seeds.size() < 6; ++s) {
    Outcome r = race(s, false);
    seeds.emplace(std::pair{r.track, r.opponent}, s);
  }
  ASSERT_EQ(seeds.size(), 6u);
  for (auto [combo, seed] : seeds) {
    Outcome r = race(seed, true);
    const std::string what = "track " + std::to_string(combo.first) + ", opponent " + std::to_string(combo.second);
    EXPECT_GE(r.finishedAt, 0) << what << " ended at " << r.end;
    EXPECT_GT(r.lowest, -0.3f) << what;  // the ground beside the road lies 0.1 lower
    EXPECT_LT(r.worstRoll, 15) << what;
  }
}

}  // namespace
