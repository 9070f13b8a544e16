/*
 * Maps free-form clip names to a small set of canonical ones and builds the samples for each from
 * simple waves and noise. ClipBank::get reduces the name, looks for a clip already made, and
 * otherwise calls synthesise, which layers notes, shapes a click, runs a motor loop or hands over
 * to the vehicle clips. Levelling comes last, so gains inside a recipe mostly set the balance
 * between its parts.
 */
#include "app/audio/clip_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/audio/synth_parts.h"
#include "app/audio/vehicle_clips.h"

namespace app::audio {
namespace {

using synth::kTau;
using synth::normalise;
using synth::samplesFor;

// The wave functions take phase in cycles, not radians, so freq * t can be passed straight in.
float sine(float phase) { return std::sin(kTau * phase); }
float square(float phase) { return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f; }
float saw(float phase) { return 2 * (phase - std::floor(phase)) - 1; }

// Adds a note starting at `start` seconds: `wave` at `freq`, exponential decay `decay`
// (seconds to fall to about a third), a 5 ms attack so it does not pop.
template <class Wave>
void addNote(std::vector<float>& out, float start, float length, float freq, float gain,
             float decay, Wave wave) {
  size_t first = samplesFor(start), n = samplesFor(length);
  // The buffer only grows and notes are added into it, so they may overlap in any order; gaps
  // between them stay silent.
  if (out.size() < first + n) out.resize(first + n, 0);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float env = std::min(1.0f, t / 0.005f) * std::exp(-t / decay);
    // The last 10 ms ramp down to zero, so a note with a slow decay, such as the refuse buzz, does
    // not end in a pop.
    float release = std::min(1.0f, (length - t) / 0.01f);
    out[first + i] += gain * env * release * wave(freq * t);
  }
}

Clip click(float gain, float length) {
  Clip c;
  synth::Noise noise(0x1234567u);
  c.samples.resize(samplesFor(length));
  for (size_t i = 0; i < c.samples.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // The decay time is a quarter of the length, so the click has fallen to about e^-4, or 2%, by
    // its end and needs no release ramp.
    float env = std::exp(-t / (length * 0.25f));
    c.samples[i] = gain * env * (0.6f * sine(2200 * t) + 0.4f * noise.next());
  }
  return c;
}

// A motor loop: a firing pulse train at `fire` Hz over a `base` Hz rumble. Both are whole
// numbers so one second holds whole cycles and the loop point is seamless.
Clip motorLoop(int base, int fire, float roughness) {
  Clip c;
  c.loops = true;
  c.samples.resize(kSampleRate);
  for (size_t i = 0; i < c.samples.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // The fourth power narrows the sine into short peaks between 0 and 1: where the sine is 0, the
    // pulse is only 0.0625.
    float pulse = std::pow(0.5f + 0.5f * sine(fire * t), 4.0f);
    // Each partial is a whole multiple of base, which keeps the loop seamless: a base of 32 gives
    // 32, 64 and 96 Hz here and 224 Hz in the rasp.
    float body = 0.55f * saw(base * t) + 0.3f * sine(2 * base * t) + 0.15f * square(3 * base * t);
    float rasp = roughness * sine(7 * base * t) * pulse;
    c.samples[i] = (0.35f + 0.65f * pulse) * body + rasp;
  }
  normalise(c.samples, 0.6f);
  return c;
}

}  // namespace

std::string canonicalClipName(const std::string& name) {
  std::string low;
  for (char ch : name)
    if (std::isalnum(static_cast<unsigned char>(ch)))
      low += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // The motorbikes' words come first: "Motor Jalan" is the rolling tyres, not the engine.
  if (std::string vehicle = vehicleClipName(low); !vehicle.empty()) return vehicle;
  // Words match anywhere in the name and the first hit wins, so the order of the tests matters:
  // "Coin Button" gives "coin", not "click".
  auto has = [&](const char* w) { return low.find(w) != std::string::npos; };
  if (has("engine") || has("motor") || has("mesin")) {
    if (has("high") || has("tinggi")) return "engine_high";
    if (has("low") || has("rendah")) return "engine_low";
    return "engine_idle";
  }
  if (has("coin") || has("uang") || has("money")) return "coin";
  if (has("success") || has("sukses") || has("berhasil")) return "success";
  if (has("refuse") || has("gagal") || has("error") || has("deny")) return "refuse";
  if (has("alert") || has("kasir") || has("bell")) return "alert";
  if (has("fanfare") || has("banner") || has("win") || has("menang")) return "fanfare";
  if (has("click") || has("klik") || has("button") || has("tombol")) return "click";
  return "soft_click";
}

Clip synthesise(const std::string& n) {
  Clip c;
  if (isVehicleClipName(n)) {
    c = synthesiseVehicleClip(n);
  } else if (n == "click") {
    c = click(0.8f, 0.03f);
  } else if (n == "coin") {
    addNote(c.samples, 0.0f, 0.08f, 988, 0.5f, 0.2f, square);
    addNote(c.samples, 0.08f, 0.35f, 1319, 0.5f, 0.12f, square);
  } else if (n == "success") {
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
      float len = i == 3 ? 0.6f : 0.25f;
      auto bell = [](float p) { return sine(p) + 0.3f * sine(2 * p) + 0.1f * sine(3 * p); };
      // Notes start 90 ms apart but last at least 250 ms, so they ring into one another; the last
      // one ends at 0.27 + 0.6 = 0.87 s.
      addNote(c.samples, 0.09f * i, len, notes[i], 0.4f, i == 3 ? 0.3f : 0.12f, bell);
    }
  } else if (n == "refuse") {
    // The saw runs 1% sharp of the square, so the two drift against each other and sound rough.
    auto buzz = [](float p) { return 0.6f * square(p) + 0.4f * saw(1.01f * p); };
    addNote(c.samples, 0.0f, 0.14f, 140, 0.5f, 1.0f, buzz);
    addNote(c.samples, 0.2f, 0.22f, 110, 0.5f, 1.0f, buzz);
  } else if (n == "alert") {
    // Bell partials are slightly inharmonic; that is what makes it read as a bell.
    auto bell = [](float p) { return sine(p) + 0.5f * sine(2.76f * p) + 0.25f * sine(5.4f * p); };
    addNote(c.samples, 0.0f, 0.7f, 1175, 0.4f, 0.25f, bell);
    addNote(c.samples, 0.35f, 0.9f, 880, 0.4f, 0.3f, bell);
  } else if (n == "fanfare") {
    auto brass = [](float p) { return 0.6f * saw(p) + 0.4f * square(p * 0.5f); };
    const float notes[] = {392.0f, 523.25f, 659.25f};
    // These three notes follow end to end and finish at 0.36 s, just as the closing two-note chord
    // begins.
    for (int i = 0; i < 3; ++i) addNote(c.samples, 0.12f * i, 0.12f, notes[i], 0.35f, 0.5f, brass);
    addNote(c.samples, 0.36f, 0.7f, 783.99f, 0.4f, 0.8f, brass);
    addNote(c.samples, 0.36f, 0.7f, 523.25f, 0.25f, 0.8f, brass);
  } else if (n == "engine_idle") {
    // The firing rate is about half the base, rounded up to a whole number where needed: 55 goes
    // with 28 and 95 with 48.
    c = motorLoop(32, 16, 0.05f);
  } else if (n == "engine_low") {
    c = motorLoop(55, 28, 0.1f);
  } else if (n == "engine_high") {
    c = motorLoop(95, 48, 0.18f);
  } else {
    c = click(0.35f, 0.02f);
  }
  // Motor loops and vehicle clips were already levelled where they were made; doing it again here
  // would undo their own peaks.
  if (!c.loops && !isVehicleClipName(n)) normalise(c.samples, n == "soft_click" ? 0.3f : 0.8f);
  c.name = n;
  return c;
}

const Clip& ClipBank::get(const std::string& name) {
  std::string key = canonicalClipName(name);
  // Names that reduce to the same key share one Clip, so the mixer, which compares clip addresses,
  // does not restart a voice when "Engine" becomes "motor". Holding clips by unique_ptr keeps
  // those addresses fixed while the vector grows.
  for (auto& c : clips_)
    if (c->name == key) return *c;
  clips_.push_back(std::make_unique<Clip>(synthesise(key)));
  return *clips_.back();
}

}  // namespace app::audio
