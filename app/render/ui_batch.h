#pragma once
// Draws the interface in window pixels (origin top left) in one pass: solid rectangles,
// discs and text from one coverage atlas, and the game's icons from one texture array (a
// layer each, so their mipmaps never bleed into one another). Needs a current OpenGL context.
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "app/render/font.h"
#include "app/render/gl_program.h"
#include "app/render/glyph_atlas.h"
#include "app/render/icon_set.h"
#include "engine/core/math.h"

namespace app::render {

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // The mapped point.
  engine::Vec2 apply(engine::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This map after `inner`.
  Affine2 operator*(const Affine2& inner) const;
  // Scale by (sx, sy) about a pivot point.
  static Affine2 scaleAbout(engine::Vec2 pivot, float sx, float sy);
};

// A rectangle in window pixels.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
};

class UiBatch {
 public:
  // Reads the icons from the folder (the build's own by default); without them every
  // picture is a plain square.
  explicit UiBatch(const std::string& iconsDir = kDefaultIconsDir);
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  // False when the shaders could not be built.
  bool ready() const { return program_.id() != 0; }
  // The texture everything is drawn from.
  GlyphAtlas& atlas() { return atlas_; }

  // Starts a frame for a viewport of this size.
  void begin(int width, int height);
  // The map applied to everything added until the next call (widget scale tweens).
  void setTransform(const Affine2& t) { transform_ = t; }
  // A solid rectangle.
  void rect(const PixelRect& r, engine::Color color);
  // A filled, anti-aliased circle.
  void disc(engine::Vec2 centre, float radius, engine::Color color);
  // The icon of that name as large as fits in the rect, centred, keeping its proportions,
  // tinted by the colour (white shows it as drawn). False, with one warning per name and
  // nothing added, when there is no icon of that name.
  bool icon(const PixelRect& r, std::string_view name, engine::Color tint);
  // The icons read at construction.
  const IconSet& icons() const { return icons_; }
  // Text laid out in the box; returns the laid-out size in pixels.
  engine::Vec2 text(const Font& font, std::string_view utf8, const PixelRect& box,
                    const TextLayoutOptions& options, engine::Color color);
  // Draws everything added so far as one world canvas: the points are canvas pixels
  // (origin top left), mapped to clip space by the matrix, hidden behind nearer solids.
  // What is added afterwards starts afresh.
  void flushInWorld(const glm::mat4& canvasToClip);
  // Uploads the atlas if it changed and draws everything added since begin() (or since
  // the last world canvas) over the whole window.
  void end();

 private:
  // `layer` picks the icon layer; below zero the quad samples the coverage atlas.
  struct Vertex {
    float x, y, u, v, r, g, b, a, layer;
  };
  void uploadAtlas();
  void uploadIcons();
  void drawVertices(const glm::mat4& project);
  void quad(float x0, float y0, float x1, float y1, const AtlasRegion& uv, engine::Color c,
            float layer = -1);
  GlProgram program_;
  GlyphAtlas atlas_;
  IconSet icons_;
  // Every layer is this many texels a side; an icon fills the top-left of its layer.
  int iconLayerSide_ = 0;
  GLuint vao_ = 0, vbo_ = 0, texture_ = 0, iconTexture_ = 0;
  GLint uProject_ = -1, uAtlas_ = -1, uIcons_ = -1;
  std::vector<Vertex> vertices_;
  Affine2 transform_;
  int width_ = 0, height_ = 0;
};

}  // namespace app::render
