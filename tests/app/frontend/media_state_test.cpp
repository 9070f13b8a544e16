// How the window follows the world's sound, particle and light state, without a window.
#include <gtest/gtest.h>

#include <vector>

#include "app/audio/audio_sync.h"
#include "app/audio/clip_synth.h"
#include "app/audio/mixer.h"
#include "app/render/draw_list.h"
#include "app/render/particle_field.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/media/audio_system.h"
#include "engine/media/light.h"
#include "engine/media/particle_system.h"

namespace {

// Renders the given number of frames, one float each, and throws them away. What counts is the
// side effect: mixing moves the voices forward, so one told to end gets the time to do so.
void mix(app::audio::Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames));
  m.mix(out.data(), frames);
}

// One sync_ serves the whole test, so a later sync() meets the voices and sources that an earlier
// one left behind. The listener stays at the origin.
class SoundState : public ::testing::Test {
 protected:
  void sync() { sync_.update(world_, mixer_, clips_, {0, 0, 0}); }
  engine::World world_;
  app::audio::Mixer mixer_;
  app::audio::ClipBank clips_;
  app::audio::AudioSync sync_;
};

// Takes one looping source through both ways of ending, stop() and the loss of its object, with a
// second play() between them to show that a stopped source can get a voice again.
TEST_F(SoundState, PlayingSourceGetsAVoiceThatEndsWithTheObject) {
  engine::GameObject& bike = world_.createObject("Motor");
  auto& engineSound = bike.addComponent<engine::media::AudioSource>();
  engineSound.clip = {"engine_idle", 1};
  engineSound.loop = true;
  engineSound.play();
  world_.tick(1.0 / 60);
  sync();
  EXPECT_EQ(mixer_.activeVoices(), 1u);
  engineSound.stop();
  sync();
  // Half a second of output at kSampleRate. The voice count is read after this mixing, not
  // straight after sync(), so a voice may take a moment to die away.
  mix(mixer_, app::audio::kSampleRate / 2);
  EXPECT_EQ(mixer_.activeVoices(), 0u);
  engineSound.play();
  sync();
  EXPECT_EQ(mixer_.activeVoices(), 1u);
  world_.destroy(bike);
  // Destroy, tick, sync, in this order: the world has finished with the object before the sync
  // looks for sources, and the voice must end though nobody called stop().
  world_.tick(1.0 / 60);
  sync();
  mix(mixer_, app::audio::kSampleRate / 2);
  EXPECT_EQ(mixer_.activeVoices(), 0u);
}

TEST_F(SoundState, OneShotsPlayOnceAndMutedOrNamelessSourcesStaySilent) {
  engine::GameObject& o = world_.createObject("Kasir");
  auto& src = o.addComponent<engine::media::AudioSource>();
  src.clip = {"alert", 0};
  // The source has a named clip and is told to play, so mute is the one thing that keeps it
  // silent.
  src.mute = true;
  src.play();
  engine::media::playClipAtPoint(world_, {"coin", 0}, {1, 0, 0});
  engine::media::playClipAtPoint(world_, {"", 0}, {1, 0, 0});
  sync();
  EXPECT_EQ(mixer_.activeVoices(), 1u);  // the coin
  // The sync empties the list of one-shots as it starts them. If entries stayed, the next sync
  // would start the coin again and the count below would be 2.
  EXPECT_TRUE(world_.system<engine::media::AudioSystem>().played().empty());
  sync();
  EXPECT_EQ(mixer_.activeVoices(), 1u);  // not started a second time
}

TEST(AudioSyncGain, PositionalSoundsFadeWithDistanceFlatOnesDoNot) {
  // A blend of 0 ignores distance and a blend of 1 follows it fully. At 15 the full fade gives
  // 0.5, so a blend of 0.5 lands halfway between 1 and 0.5, at 0.75. A negative distance counts as
  // near and gives 1.
  const struct {
    float distance, blend, gain;
  } cases[] = {{100, 0, 1}, {0, 1, 1}, {5, 1, 1}, {15, 1, 0.5f}, {15, 0.5f, 0.75f}, {-1, 1, 1}};
  for (const auto& c : cases)
    EXPECT_NEAR(app::audio::AudioSync::distanceGain(c.distance, c.blend), c.gain, 1e-5f)
        << c.distance << " " << c.blend;
}

TEST(ParticleField, EmitsAtItsRateAndBurstsAndStops) {
  engine::World world;
  engine::GameObject& o = world.createObject("Asap");
  auto& ps = o.addComponent<engine::media::ParticleSystem>();
  ps.emission.rateOverTime = 20;
  // The test runs 91 ticks, about 1.5 seconds, so with a lifetime of 10 no particle dies of age
  // and each count reflects emission alone.
  ps.startLifetime = 10;
  ps.startColor = {0.3f, 0.3f, 0.3f, 1};
  ps.play();
  app::render::ParticleField field;
  for (int i = 0; i < 60; ++i) {
    world.tick(1.0 / 60);
    field.update(world);
  }
  // 60 ticks of 1/60 s at 20 per second make 20. The tolerance of 1 allows for a fraction of a
  // particle still waiting at the end.
  EXPECT_NEAR(static_cast<double>(field.liveParticles()), 20, 1);
  ps.emit(5);
  world.tick(1.0 / 60);
  field.update(world);
  size_t afterBurst = field.liveParticles();
  EXPECT_GE(afterBurst, 25u);
  ps.stop();
  for (int i = 0; i < 30; ++i) {
    world.tick(1.0 / 60);
    field.update(world);
  }
  EXPECT_EQ(field.liveParticles(), afterBurst);  // no new ones; the old live on
  std::vector<app::render::DrawItem> items;
  field.append(items);
  ASSERT_EQ(items.size(), afterBurst);
  EXPECT_EQ(items[0].color.r, 0.3f);
  world.destroy(o);
  world.tick(1.0 / 60);
  // The particles have most of their 10 seconds left, so it is the loss of their object that
  // clears them.
  field.update(world);
  EXPECT_EQ(field.liveParticles(), 0u);
}

TEST(LightGlow, ShapesWithALightGlowWithItsIntensity) {
  engine::World world;
  engine::GameObject& brake = world.createObject("LampuRem");
  brake.shape = engine::Shape{engine::Shape::Kind::Box, {0.2f, 0.1f, 0.05f}, {1, 0, 0, 1}};
  auto& light = brake.addComponent<engine::media::Light>();
  light.intensity = 2;
  std::vector<app::render::DrawItem> items;
  app::render::gatherShapes(world, items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].emissive, 1);
  light.setEnabled(false);
  // The same vector goes in again without being cleared, and item 0 must show the new state, so
  // gatherShapes has to replace the old contents and not append to them.
  app::render::gatherShapes(world, items);
  EXPECT_FLOAT_EQ(items[0].emissive, 0);
  // A directional light is the sun, not a glow.
  engine::GameObject& sun = world.createObject("Matahari");
  // A pitch of 90 turns the forward axis from +Z to straight down, hence a sun direction with y at
  // -1. The brake light is disabled by now and cannot compete.
  sun.transform().setEulerAngles({90, 0, 0});
  auto& s = sun.addComponent<engine::media::Light>();
  s.type = engine::media::LightType::Directional;
  s.intensity = 0.5f;
  app::render::ViewSetup view = app::render::findView(world);
  EXPECT_NEAR(view.sunDirection.y, -1, 1e-5f);
  EXPECT_FLOAT_EQ(view.sunIntensity, 0.5f);
}

}  // namespace
