#pragma once
// The motorbikes' own sounds, synthesised like the rest: names that contain
//   "gravel", "kerikil" or "tanah"   a crunching loop (rolling or skidding on dirt)
//   "skid" or "decit"               a tyre squeal loop
//   "roll", "road" or "jalan"        a soft tyre hum loop
//   "nitro"                          a roaring whoosh loop (boost)
//   "crash" or "tabrak"              a heavy thud (an impact)
// are made here; every other name goes to the general clip bank.
#include <string>

#include "app/audio/clip_synth.h"

namespace app::audio {

// The motorbike clip this name maps to, or nullptr when it is not one of them. The clips
// are made on first use and live as long as the program.
const Clip* vehicleClip(const std::string& name);

// The clip to play for a name: a motorbike clip, else the bank's.
const Clip& clipFor(ClipBank& bank, const std::string& name);

}  // namespace app::audio
