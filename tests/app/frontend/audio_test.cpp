// The synthesised clips and the mixer, without a sound device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/audio/clip_synth.h"
#include "app/audio/mixer.h"

namespace {

using app::audio::Clip;
using app::audio::kSampleRate;

// Returns 0 for an empty buffer, so a clip without samples can't pass a lower bound on its peak.
float peak(const std::vector<float>& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  return m;
}
// Largest jump between neighbouring samples: a click in the output.
float largestStep(const std::vector<float>& s) {
  float m = 0;
  // Starting at 1 gives each sample a left neighbour; a buffer of one sample or none yields 0.
  for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
  return m;
}

// The cases mix capitals, spaces, underscores and words inside longer names. An empty or unknown
// name must still give a sound, the soft click.
TEST(ClipSynth, ClipNamesMapToTheSounds) {
  const struct {
    const char* name;
    const char* canonical;
  } cases[] = {
      {"click", "click"},           {"Button Click", "click"},   {"coin", "coin"},
      {"UangMasuk", "coin"},        {"success", "success"},      {"refuse", "refuse"},
      {"alert", "alert"},           {"KasirBell", "alert"},      {"fanfare", "fanfare"},
      {"engine_idle", "engine_idle"}, {"engineLow", "engine_low"}, {"Engine High", "engine_high"},
      {"", "soft_click"},           {"whoosh", "soft_click"},
      // The motorbikes' words win over the bank's: "Motor Jalan" is the tyres, not the engine.
      {"TanahKerikil", "gravel"},   {"Ban Decit", "skid"},       {"Motor Jalan", "roll"},
      {"road_hum", "roll"},         {"NitroBoost", "nitro"},     {"Tabrak", "crash"},
      {"engine crash", "crash"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::audio::canonicalClipName(c.name), c.canonical) << c.name;
}

TEST(ClipSynth, EveryClipSoundsAndDiffersFromTheOthers) {
  const char* names[] = {"click", "coin", "success", "refuse", "alert", "fanfare",
                         "engine_idle", "engine_low", "engine_high", "soft_click"};
  // Lengths and pitch buckets are gathered apart, since two clips may share one and still differ
  // in the other.
  std::set<size_t> lengths;
  std::set<int> signatures;
  for (const char* n : names) {
    Clip c = app::audio::synthesise(n);
    EXPECT_EQ(c.name, n);
    ASSERT_FALSE(c.samples.empty()) << n;
    EXPECT_GT(peak(c.samples), 0.1f) << n;
    EXPECT_LE(peak(c.samples), 1.0f) << n;
    EXPECT_LT(c.samples.size(), static_cast<size_t>(2 * kSampleRate)) << n;
    // Zero crossings per second stand in for pitch: distinct sounds, distinct counts.
    int crossings = 0;
    // Zero counts as positive here, so a wave touching zero from above adds no crossing.
    for (size_t i = 1; i < c.samples.size(); ++i) crossings += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
    // Crossings per second are put in buckets of 20, so tiny differences don't count as distinct:
    // 880 crossings in half a second make 1760 per second, bucket 88.
    signatures.insert(static_cast<int>(crossings * double(kSampleRate) / c.samples.size() / 20));
    lengths.insert(c.samples.size());
  }
  // Ten clips give at most 20. If all had one length, ten distinct pitches would reach only 11, so
  // neither measure can pass alone.
  EXPECT_GE(signatures.size() + lengths.size(), 12u);
  Clip soft = app::audio::synthesise("soft_click"), click = app::audio::synthesise("click");
  EXPECT_LT(peak(soft.samples), peak(click.samples));
}

TEST(ClipSynth, MotorLoopsJoinWithoutAClick) {
  for (const char* n : {"engine_idle", "engine_low", "engine_high"}) {
    Clip c = app::audio::synthesise(n);
    EXPECT_TRUE(c.loops);
    // The last 200 samples followed by the first 200 put the loop's seam in the middle, between
    // indices 199 and 200.
    std::vector<float> joined(c.samples.end() - 200, c.samples.end());
    joined.insert(joined.end(), c.samples.begin(), c.samples.begin() + 200);
    // The seam is judged against the clip's own steepest step, because a rough sound has large
    // steps anyway; the small constant keeps the bound above zero.
    EXPECT_LT(largestStep(joined), largestStep(c.samples) * 1.5f + 1e-3f) << n;
  }
}

TEST(ClipSynth, MotorbikeSoundsComeFromTheBankLoopingWithoutAClick) {
  app::audio::ClipBank bank;
  for (const char* n : {"gravel", "skid", "roll", "nitro"}) {
    const Clip& c = bank.get(n);
    EXPECT_EQ(c.name, n);
    EXPECT_TRUE(c.loops) << n;
    EXPECT_GT(peak(c.samples), 0.1f) << n;
    EXPECT_LE(peak(c.samples), 1.0f) << n;
    std::vector<float> joined(c.samples.end() - 200, c.samples.end());
    joined.insert(joined.end(), c.samples.begin(), c.samples.begin() + 200);
    EXPECT_LT(largestStep(joined), largestStep(c.samples) * 1.5f + 1e-3f) << n;
  }
  const Clip& crash = bank.get("Tabrakan");
  EXPECT_EQ(crash.name, "crash");
  EXPECT_FALSE(crash.loops);
  EXPECT_NEAR(peak(crash.samples), 0.85f, 1e-4f);
  // The alias and the plain name must yield the same stored clip, hence the comparison of
  // addresses.
  EXPECT_EQ(&bank.get("crash"), &crash);
}

// Each call moves the mixer on by that many samples, so successive calls hear consecutive
// stretches of the sound.
std::vector<float> run(app::audio::Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames));
  m.mix(out.data(), frames);
  return out;
}

TEST(Mixer, OneShotPlaysOnceAtItsPitch) {
  app::audio::ClipBank bank;
  const Clip& coin = bank.get("coin");
  const int n = static_cast<int>(coin.samples.size());
  app::audio::Mixer m;
  m.playOneShot(coin, 1, 1);
  EXPECT_EQ(m.activeVoices(), 1u);
  auto first = run(m, n / 2);
  EXPECT_NEAR(first[100], coin.samples[100], 1e-5f);
  // The extra 10 frames cover the half lost when n is odd: 1001 samples get 500 + 510 = 1010
  // frames.
  run(m, n / 2 + 10);
  EXPECT_EQ(m.activeVoices(), 0u);
  // Twice the pitch: done in half the time.
  m.playOneShot(coin, 1, 2);
  run(m, n / 2 + 10);
  EXPECT_EQ(m.activeVoices(), 0u);
  EXPECT_EQ(&bank.get("Coin"), &coin);  // one synthesis per sound
}

TEST(Mixer, MuteAndVolumeChangesGlideInsteadOfJumping) {
  app::audio::ClipBank bank;
  const Clip& idle = bank.get("engine_idle");
  app::audio::Mixer m;
  m.setSource(7, idle, true, true, 1, 1);
  auto before = run(m, 4410);
  float steady = largestStep(before);
  m.setMuted(true);
  auto fading = run(m, 8820);
  EXPECT_LT(largestStep(fading), steady * 1.2f);
  // Only the tail is measured, as the start of the stretch is still fading.
  EXPECT_LT(peak(std::vector<float>(fading.end() - 400, fading.end())), 0.01f);
  m.setMuted(false);
  auto back = run(m, 8820);
  // The source was not set again, so it must have survived the mute.
  EXPECT_GT(peak(std::vector<float>(back.end() - 2000, back.end())), 0.2f);
}

TEST(Mixer, SourcesFollowTheirComponentsAndStopWhenGone) {
  app::audio::ClipBank bank;
  app::audio::Mixer m;
  m.setSource(1, bank.get("engine_low"), true, true, 0.8f, 1.5f);
  m.setSource(2, bank.get("click"), true, false, 1, 1);
  run(m, 441);
  EXPECT_EQ(m.activeVoices(), 2u);
  run(m, 4410);
  EXPECT_EQ(m.activeVoices(), 1u);  // the click ran out and does not start again
  // Repeating the same state, as a per-frame update would, must not restart a finished clip; only
  // the trailing true below does.
  m.setSource(2, bank.get("click"), true, false, 1, 1);
  run(m, 441);
  EXPECT_EQ(m.activeVoices(), 1u);
  m.setSource(2, bank.get("click"), true, false, 1, 1, true);  // played again
  EXPECT_EQ(m.activeVoices(), 2u);
  // Source 1 not updated any more (its component was removed): it fades out.
  m.dropStaleSources();
  // Only source 2 is updated between the two drops, which is what leaves source 1 stale at the
  // second.
  m.setSource(2, bank.get("click"), false, false, 1, 1);
  m.dropStaleSources();
  // Voices end by fading, so the count reaches zero only after more mixing.
  run(m, kSampleRate / 2);
  EXPECT_EQ(m.activeVoices(), 0u);
  // Stopping a source that never played changes nothing.
  m.setSource(3, bank.get("coin"), false, false, 1, 1);
  EXPECT_EQ(m.activeVoices(), 0u);
}

}  // namespace
