#include "app/audio/vehicle_clips.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

namespace app::audio {
namespace {

constexpr float kTau = 6.28318530717958647692f;

struct Noise {
  uint32_t state = 0x2468ACEu;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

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

std::string kindOf(const std::string& name) {
  std::string low;
  for (char ch : name)
    if (std::isalnum(static_cast<unsigned char>(ch))) low += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  auto has = [&](const char* w) { return low.find(w) != std::string::npos; };
  if (has("gravel") || has("kerikil") || has("tanah")) return "gravel";
  if (has("skid") || has("decit")) return "skid";
  if (has("nitro")) return "nitro";
  if (has("crash") || has("tabrak")) return "crash";
  if (has("roll") || has("road") || has("jalan")) return "roll";
  return "";
}

}  // namespace

const Clip* vehicleClip(const std::string& name) {
  static std::map<std::string, std::unique_ptr<Clip>> made;
  std::string kind = kindOf(name);
  if (kind.empty()) return nullptr;
  auto it = made.find(kind);
  if (it != made.end()) return it->second.get();
  Clip c = kind == "gravel" ? gravel() : kind == "skid" ? skid() : kind == "nitro" ? nitro()
         : kind == "crash"  ? thud()   : roll();
  c.name = kind;
  auto& slot = made[kind];
  slot = std::make_unique<Clip>(std::move(c));
  return slot.get();
}

const Clip& clipFor(ClipBank& bank, const std::string& name) {
  if (const Clip* c = vehicleClip(name)) return *c;
  return bank.get(name);
}

}  // namespace app::audio
