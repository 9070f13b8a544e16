#include "app/audio/vehicle_clips.h"

#include <algorithm>
#include <cmath>

#include "app/audio/synth_parts.h"

namespace app::audio {
namespace {

using synth::kTau;
using synth::normalise;

// Every motorbike sound starts its noise from the same seed.
struct Noise : synth::Noise {
  Noise() : synth::Noise(0x2468ACEu) {}
};

// Loops are one second long; every tone in them makes whole cycles in that second, and
// noise is faded across the seam so the loop point does not click.
void crossfadeSeam(std::vector<float>& s) {
  const size_t fade = s.size() / 20;
  for (size_t i = 0; i < fade; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(fade);
    float& head = s[i];
    float tail = s[s.size() - fade + i];
    head = head * t + tail * (1 - t);
  }
  s.resize(s.size() - fade);
}

// A one-second loop: `sample(t)` gives each sample in order, then the seam is faded and
// the loop brought to `peak`.
template <class Sample>
Clip loop(float peak, Sample sample) {
  Clip c;
  c.loops = true;
  c.samples.resize(kSampleRate);
  for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = sample(static_cast<float>(i) / kSampleRate);
  crossfadeSeam(c.samples);
  normalise(c.samples, peak);
  return c;
}

Clip gravel() {
  Noise n;
  float low = 0, env = 0;
  return loop(0.5f, [&](float) {
    // Random crunches: a grain starts now and then and dies away fast.
    if (n.next() > 0.994f) env = 0.6f + 0.4f * std::abs(n.next());
    env *= 0.9993f;
    low += (n.next() - low) * 0.25f;
    return low * (0.25f + env);
  });
}

Clip skid() {
  Noise n;
  float hiss = 0;
  return loop(0.45f, [&](float t) {
    // A squeal around 1.1 kHz that wobbles 6 times a second, over a rubbery hiss.
    float phase = 1100 * t + 12 * std::sin(kTau * 6 * t) / kTau;
    hiss += (n.next() - hiss) * 0.5f;
    return 0.55f * std::sin(kTau * phase) + 0.35f * std::sin(kTau * 2 * phase) * 0.4f + 0.3f * hiss;
  });
}

Clip roll() {
  Noise n;
  float low = 0;
  return loop(0.35f, [&](float t) {
    low += (n.next() - low) * 0.05f;
    return low + 0.2f * std::sin(kTau * 70 * t);
  });
}

Clip nitro() {
  Noise n;
  float band = 0, band2 = 0;
  return loop(0.55f, [&](float t) {
    band += (n.next() - band) * 0.35f;
    band2 += (band - band2) * 0.35f;
    return (band - band2) * 1.5f + 0.25f * std::sin(kTau * 180 * t) * (0.6f + 0.4f * std::sin(kTau * 9 * t));
  });
}

Clip thud() {
  Clip c;
  Noise n;
  c.samples.resize(static_cast<size_t>(0.45f * kSampleRate));
  for (size_t i = 0; i < c.samples.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float env = std::min(1.0f, t / 0.003f) * std::exp(-t / 0.09f);
    float pitch = 90 * std::exp(-t * 4);
    c.samples[i] = env * (0.8f * std::sin(kTau * pitch * t) + 0.35f * n.next() * std::exp(-t / 0.03f));
  }
  normalise(c.samples, 0.85f);
  return c;
}

// Each motorbike sound with the words that ask for it, in the order they are tried.
struct VehicleKind {
  const char* name;
  const char* words[3];
  Clip (*make)();
};
const VehicleKind kKinds[] = {
    {"gravel", {"gravel", "kerikil", "tanah"}, gravel}, {"skid", {"skid", "decit"}, skid},
    {"nitro", {"nitro"}, nitro},                        {"crash", {"crash", "tabrak"}, thud},
    {"roll", {"roll", "road", "jalan"}, roll},
};

const VehicleKind* kindNamed(const std::string& n) {
  for (const VehicleKind& k : kKinds)
    if (n == k.name) return &k;
  return nullptr;
}

}  // namespace

std::string vehicleClipName(const std::string& low) {
  for (const VehicleKind& k : kKinds)
    for (const char* w : k.words)
      if (w && low.find(w) != std::string::npos) return k.name;
  return "";
}

bool isVehicleClipName(const std::string& n) { return kindNamed(n) != nullptr; }

Clip synthesiseVehicleClip(const std::string& n) {
  const VehicleKind* k = kindNamed(n);
  return k ? k->make() : roll();
}

}  // namespace app::audio
