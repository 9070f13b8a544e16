#pragma once
// The motorbikes' own sounds, one more kind of the clip bank's. Names that contain
//   "gravel", "kerikil" or "tanah"   a crunching loop (rolling or skidding on dirt)
//   "skid" or "decit"               a tyre squeal loop
//   "roll", "road" or "jalan"        a soft tyre hum loop
//   "nitro"                          a roaring whoosh loop (boost)
//   "crash" or "tabrak"              a heavy thud (an impact)
// map to "gravel", "skid", "roll", "nitro" and "crash", before any of the bank's other words.
#include <string>

#include "app/audio/clip_synth.h"

namespace app::audio {

// The motorbike clip a name asks for, given in lower-case letters and digits only, or ""
// when it asks for none.
std::string vehicleClipName(const std::string& lowName);
bool isVehicleClipName(const std::string& canonicalName);
// A freshly synthesised motorbike clip for one of the names above, levelled as it should
// play.
Clip synthesiseVehicleClip(const std::string& canonicalName);

}  // namespace app::audio
