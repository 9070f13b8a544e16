/*
 * Copies the framebuffer into memory, top row first and opaque, and writes such a copy as a PNG.
 */
#include "app/window/screenshot.h"

#include <cstring>

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include "engine/core/log.h"

namespace app::window {

Pixels readFramebuffer(int width, int height) {
  Pixels p;
  // An empty size yields empty Pixels, which writePng reports as a failure.
  if (width <= 0 || height <= 0) return p;
  p.width = width;
  p.height = height;
  p.rgba.resize(static_cast<size_t>(width) * height * 4);
  std::vector<uint8_t> raw(p.rgba.size());
  // Rows are read without padding, matching the row size used below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  size_t row = static_cast<size_t>(width) * 4;
  // OpenGL's first row is the bottom one: with height 3, output row 0 comes from raw row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&p.rgba[y * row], &raw[(height - 1 - y) * row], row);
  // The window has no use for alpha; a PNG viewer would show the cleared alpha as holes.
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

bool writePng(const std::string& path, const Pixels& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      !stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                      pixels.width * 4)) {
    engine::log::error("Screenshot could not be written: " + path);
    return false;
  }
  engine::log::info("Screenshot written: " + path);
  return true;
}

}  // namespace app::window
