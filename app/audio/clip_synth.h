#pragma once
// The game's sounds, synthesised in code because no clip files ship. Names:
//   "click"        short tick (buttons)
//   "coin"         two rising square-wave notes (money)
//   "success"      rising major arpeggio (a job done, a purchase)
//   "refuse"       two low buzzes (not enough money, wrong part)
//   "alert"        ding-dong bell (a shopper waiting at the cashier)
//   "fanfare"      short brass call (a banner, a race won)
//   "engine_idle", "engine_low", "engine_high"   seamless one-second motor loops
//   "gravel", "skid", "roll", "nitro", "crash"   the motorbikes' tyres, boost and impacts
//                                                (vehicle_clips.h lists the words)
// Any other name plays a soft click. Clip names are matched without case, and a name that
// merely contains one of these words ("Coin Pickup", "engineHigh") maps to it.
#include <memory>
#include <string>
#include <vector>

namespace app::audio {

// Mono samples in -1..1 at kSampleRate.
struct Clip {
  std::string name;
  std::vector<float> samples;
  // Loops restart without a click (whole cycles of every partial).
  bool loops = false;
};

inline constexpr int kSampleRate = 44100;

// The canonical name a clip name maps to ("soft_click" for unknown names).
std::string canonicalClipName(const std::string& name);
// A freshly synthesised clip for a canonical name.
Clip synthesise(const std::string& canonicalName);

// Synthesised clips by name, made on first use and kept.
class ClipBank {
 public:
  // The clip a name maps to (see canonicalClipName); the reference stays valid.
  const Clip& get(const std::string& name);

 private:
  std::vector<std::unique_ptr<Clip>> clips_;
};

}  // namespace app::audio
