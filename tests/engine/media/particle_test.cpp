// Particle effects' playing and emitting state.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/media/particle_system.h"

namespace {

using engine::media::ParticleSystem;

// Emission ends at 1 s, and the last particles live 0.5 s longer, so the effect plays until 1.5 s.
// The checks fall at 30, 70 and 100 frames: 0.5 s, 1.17 s and 1.67 s.
TEST(Particles, ANonLoopingEffectEmitsForItsDurationAndPlaysUntilItsParticlesDie) {
  engine::World world;
  auto& p = world.createObject("MoneyBanked").addComponent<ParticleSystem>();
  p.loop = false;
  p.duration = 1;
  p.startLifetime = 0.5f;
  EXPECT_TRUE(p.isPlaying());  // play on awake
  world.runFrames(30, 1.0 / 60);
  EXPECT_TRUE(p.isEmitting());
  world.runFrames(40, 1.0 / 60);
  EXPECT_FALSE(p.isEmitting());
  EXPECT_TRUE(p.isPlaying());
  world.runFrames(30, 1.0 / 60);
  EXPECT_FALSE(p.isPlaying());
  p.play();
  EXPECT_TRUE(p.isEmitting());
}

TEST(Particles, StopAndPlayReachChildEffectsAndEmissionCanBeSwitchedOff) {
  engine::World world;
  auto& root = world.createObject("Celebration");
  auto& a = root.addComponent<ParticleSystem>();
  auto& b = world.createObject("Sparks", &root).addComponent<ParticleSystem>();
  a.stop();
  EXPECT_FALSE(a.isPlaying());
  EXPECT_FALSE(b.isPlaying());
  a.play();
  EXPECT_TRUE(b.isPlaying());
  b.emission.enabled = false;
  EXPECT_TRUE(b.isPlaying());
  // Playing and emitting are separate states: switching emission off, or setting its rate to zero,
  // leaves the effect playing.
  EXPECT_FALSE(b.isEmitting());
  b.emission.enabled = true;
  b.emission.rateOverTime = 0;  // boost flames faded out
  EXPECT_FALSE(b.isEmitting());
  // With false the stop stays on this effect, so the child that the plain stop() above reached
  // goes on playing.
  a.stop(false);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_TRUE(b.isPlaying());
}

TEST(Particles, PlayingAPlayingEffectKeepsItsCycleAndTimeScaleZeroHoldsIt) {
  engine::World world;
  auto& p = world.createObject("Dust").addComponent<ParticleSystem>();
  world.runFrames(30, 1.0 / 60);
  // Thirty frames have brought the cycle to 0.5 s. A play() that restarted it would put the time
  // back to 0.
  p.play();
  EXPECT_NEAR(p.time(), 0.5f, 1e-3);
  world.time().timeScale = 0;
  world.runFrames(30, 1.0 / 60);
  EXPECT_NEAR(p.time(), 0.5f, 1e-3);
}

}  // namespace
