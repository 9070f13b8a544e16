#pragma once
// Writing the frame that was just drawn to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace app::window {

// RGBA pixels, top row first.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Reads the current framebuffer (before the swap); OpenGL's bottom-up rows are turned
// top-down.
Pixels readFramebuffer(int width, int height);
// Writes the pixels as a PNG; false and a log line when the file cannot be written.
bool writePng(const std::string& path, const Pixels& pixels);

}  // namespace app::window
