// One-shot sounds recorded for the front end, and sources' playing state.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/media/audio_system.h"

namespace {

using engine::media::AudioClip;
using engine::media::AudioSource;
using engine::media::AudioSystem;

// The record and the totals are separate. Taking the record empties it, while the totals stay,
// overall and by clip name.
TEST(Audio, AOneShotAtAPointIsRecordedWithClipPositionAndFrame) {
  engine::World world;
  // One tick comes first so that the frame stored with the sound is 1, which a field left at zero
  // could not match.
  world.tick(1.0 / 60);
  engine::media::playClipAtPoint(world, {"coin", 0.3f}, {1, 2, 3}, 0.8f);
  engine::media::playClipAtPoint(world, {}, {0, 0, 0});  // an empty slot plays nothing
  auto& audio = world.system<AudioSystem>();
  ASSERT_EQ(audio.played().size(), 1u);
  const auto& s = audio.played().front();
  EXPECT_EQ(s.clip.name, "coin");
  EXPECT_EQ(s.position, engine::Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(s.volume, 0.8f);
  // Zero means that no AudioSource stands behind the sound. One played by a source carries that
  // source's creation order instead.
  EXPECT_EQ(s.source, 0u);
  EXPECT_EQ(s.frame, 1);
  auto taken = audio.take();
  EXPECT_EQ(taken.size(), 1u);
  EXPECT_TRUE(audio.played().empty());
  EXPECT_EQ(audio.totalPlayed(), 1u);
  EXPECT_EQ(audio.totalPlayed("coin"), 1u);
  EXPECT_EQ(audio.totalPlayed("click"), 0u);
}

TEST(Audio, ASourcesOneShotCarriesItsPositionVolumeAndPitch) {
  engine::World world;
  auto& o = world.createObject("Bike");
  o.transform().setPosition({5, 0, 0});
  auto& src = o.addComponent<AudioSource>();
  src.volume = 0.5f;
  src.pitch = 1.5f;
  src.spatialBlend = 1;
  src.playOneShot({"engine_low"}, 0.5f);
  auto& s = world.system<AudioSystem>().played().back();
  EXPECT_EQ(s.position, engine::Vec3(5, 0, 0));
  // The source's own volume is multiplied by the one given to the call: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(s.volume, 0.25f);
  EXPECT_FLOAT_EQ(s.pitch, 1.5f);
  EXPECT_EQ(s.source, src.creationOrder());
}

TEST(Audio, TheRecordKeepsOnlyTheNewestWhenNobodyDrainsIt) {
  engine::World world;
  // Each sound's x is its index, so the position shows which ones survive. The ten oldest, 0 to 9,
  // are dropped and 10 becomes the front, while the total still counts the dropped ones.
  for (size_t i = 0; i < AudioSystem::kKeep + 10; ++i)
    engine::media::playClipAtPoint(world, {"click"}, {float(i), 0, 0});
  auto& audio = world.system<AudioSystem>();
  EXPECT_EQ(audio.played().size(), AudioSystem::kKeep);
  EXPECT_EQ(audio.played().front().position.x, 10);
  EXPECT_EQ(audio.totalPlayed("click"), AudioSystem::kKeep + 10);
}

TEST(Audio, ASourcePlaysItsClipLengthOrLoopsUntilStopped) {
  engine::World world;
  auto& o = world.createObject("Crash");
  auto& src = o.addComponent<AudioSource>();
  src.playOnAwake = false;
  src.clip = {"thud", 0.5f};
  EXPECT_FALSE(src.isPlaying());
  src.play();
  EXPECT_EQ(src.playCount(), 1u);
  // The 0.5 s clip lasts 30 frames at 1/60 s. After 15 it is half way through; after 31 in all it
  // is over, with one frame to spare for rounding.
  world.runFrames(15, 1.0 / 60);
  EXPECT_TRUE(src.isPlaying());
  world.runFrames(16, 1.0 / 60);
  EXPECT_FALSE(src.isPlaying());
  src.loop = true;
  src.play();
  world.runFrames(120, 1.0 / 60);
  EXPECT_TRUE(src.isPlaying());
  src.pause();
  EXPECT_FALSE(src.isPlaying());
  src.unPause();
  EXPECT_TRUE(src.isPlaying());
  src.stop();
  EXPECT_FALSE(src.isPlaying());
  // Only the two play() calls count; going on after a pause is not a new start.
  EXPECT_EQ(src.playCount(), 2u);
}

TEST(Audio, PlayOnAwakeStartsWithTheObjectAndDeactivationStops) {
  engine::World world;
  auto& o = world.createObject("IdleEngine");
  // The object is inactive while the source is set up, so clip and loop are in place before
  // activation starts it.
  o.setActive(false);
  auto& src = o.addComponent<AudioSource>();
  src.clip = {"engine_idle"};
  src.loop = true;
  EXPECT_FALSE(src.isPlaying());
  o.setActive(true);
  EXPECT_TRUE(src.isPlaying());
  o.setActive(false);
  EXPECT_FALSE(src.isPlaying());
}

}  // namespace
