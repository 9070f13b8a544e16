/*
 * Turns 2D shapes, icons and glyphs into textured triangles in one CPU vertex list, then sends
 * that list to OpenGL in a single draw call. The adding methods all end in quad(), which applies
 * the current transform, and paint order is simply the order of adding. A frame runs from begin()
 * through any number of flushInWorld() calls, each drawing and emptying the list, to end(), which
 * draws the remainder. Atlas changes made while adding text reach the GPU only at the next draw.
 */
#include "app/render/ui_batch.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

namespace app::render {
namespace {

// The layer is passed flat so that the fragment shader's sign test and layer index get the exact
// value rather than an interpolated one.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aLayer;
uniform mat4 uProject;
out vec2 vUv;
out vec4 vColor;
flat out float vLayer;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLayer = aLayer;
  gl_Position = uProject * vec4(aPosition, 0.0, 1.0);
}
)";

// Atlas texels hold coverage in red, so a colour alpha of 0.5 over coverage 0.5 gives 0.25 for
// both alpha and the colour's scale. Icon texels are premultiplied already, so only the tint still
// needs multiplying by its own alpha.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vLayer;
uniform sampler2D uAtlas;
uniform mediump sampler2DArray uIcons;
out vec4 fragColor;
// Premultiplied alpha throughout, as the icons are stored.
void main() {
  if (vLayer < 0.0) {
    float a = vColor.a * texture(uAtlas, vUv).r;
    fragColor = vec4(vColor.rgb * a, a);
  } else {
    fragColor = texture(uIcons, vec3(vUv, vLayer)) * vec4(vColor.rgb * vColor.a, vColor.a);
  }
}
)";

}  // namespace

// The inner offset goes through this map's linear part before this offset is added: scaling by 2
// after a shift of 3 gives tx = 6, so x = 1 lands on 8.
Affine2 Affine2::operator*(const Affine2& o) const {
  Affine2 r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  return r;
}

// The offset cancels the pivot's own movement: with p.x = 10 and sx = 2, tx is -10, so 10 stays at
// 10 while 15 goes to 20.
Affine2 Affine2::scaleAbout(engine::Vec2 p, float sx, float sy) {
  Affine2 r;
  r.a = sx;
  r.d = sy;
  r.tx = p.x - sx * p.x;
  r.ty = p.y - sy * p.y;
  return r;
}

UiBatch::UiBatch(const std::string& iconsDir) : icons_(IconSet::load(iconsDir)) {
  // On failure every GL handle stays 0 and ready() is false, which makes both drawing methods skip
  // their GL work.
  if (!program_.build("interface", kVertex, kFragment)) return;
  uProject_ = program_.uniform("uProject");
  uAtlas_ = program_.uniform("uAtlas");
  uIcons_ = program_.uniform("uIcons");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  // The byte offsets follow the field order of Vertex: position at float 0, uv at 2, colour at 4,
  // layer at 8. Reordering the struct means changing these too.
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(4 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(8 * sizeof(float)));
  glBindVertexArray(0);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The atlas has only mip level 0; the default minifying filter expects mipmaps and would leave
  // the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  uploadIcons();
}

void UiBatch::uploadIcons() {
  // Always a texture, if only an empty layer, so the sampler never reads an incomplete one.
  for (const IconImage& i : icons_.icons()) iconLayerSide_ = std::max({iconLayerSide_, i.width, i.height});
  const int side = std::max(iconLayerSide_, 1);
  const int layers = std::max(static_cast<int>(icons_.icons().size()), 1);
  glGenTextures(1, &iconTexture_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, iconTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Zeroes make the part of a layer that a smaller icon leaves uncovered transparent, so filtering
  // at its edge blends into nothing.
  std::vector<uint8_t> clear(static_cast<size_t>(side) * side * layers * 4, 0);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, side, side, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  for (size_t i = 0; i < icons_.icons().size(); ++i) {
    const IconImage& icon = icons_.icons()[i];
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(i), icon.width, icon.height, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, icon.rgba.data());
  }
  // Has to follow the uploads, since the smaller levels are computed from level 0 as it stands
  // now.
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

UiBatch::~UiBatch() {
  if (iconTexture_) glDeleteTextures(1, &iconTexture_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiBatch::begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  transform_ = Affine2{};
}

void UiBatch::quad(float x0, float y0, float x1, float y1, const AtlasRegion& t, engine::Color c,
                   float layer) {
  // Transforming the corners here rather than in the shader lets widgets with different transforms
  // share one draw call.
  engine::Vec2 p00 = transform_.apply({x0, y0}), p10 = transform_.apply({x1, y0});
  engine::Vec2 p11 = transform_.apply({x1, y1}), p01 = transform_.apply({x0, y1});
  Vertex v00{p00.x, p00.y, t.u0, t.v0, c.r, c.g, c.b, c.a, layer};
  Vertex v10{p10.x, p10.y, t.u1, t.v0, c.r, c.g, c.b, c.a, layer};
  Vertex v11{p11.x, p11.y, t.u1, t.v1, c.r, c.g, c.b, c.a, layer};
  Vertex v01{p01.x, p01.y, t.u0, t.v1, c.r, c.g, c.b, c.a, layer};
  vertices_.insert(vertices_.end(), {v00, v10, v11, v00, v11, v01});
}

void UiBatch::rect(const PixelRect& r, engine::Color color) {
  if (r.w <= 0 || r.h <= 0 || color.a <= 0) return;
  quad(r.x, r.y, r.x + r.w, r.y + r.h, atlas_.white(), color);
}

void UiBatch::disc(engine::Vec2 c, float radius, engine::Color color) {
  if (radius <= 0 || color.a <= 0) return;
  quad(c.x - radius, c.y - radius, c.x + radius, c.y + radius, atlas_.disc(), color);
}

bool UiBatch::icon(const PixelRect& r, std::string_view name, engine::Color tint) {
  // Looked up before the size and alpha checks, so false means only an unknown name; UiRenderer
  // then draws a plain shape instead.
  int index = icons_.lookup(name);
  if (index < 0) return false;
  if (r.w <= 0 || r.h <= 0 || tint.a <= 0) return true;
  const IconImage& i = icons_.icons()[static_cast<size_t>(index)];
  // The tighter side decides: a 64x32 icon in a 100x100 rect gets scale 1.5625, becomes 100x50 and
  // sits 25 pixels down.
  float scale = std::min(r.w / static_cast<float>(i.width), r.h / static_cast<float>(i.height));
  float w = static_cast<float>(i.width) * scale, h = static_cast<float>(i.height) * scale;
  float x = r.x + (r.w - w) * 0.5f, y = r.y + (r.h - h) * 0.5f;
  AtlasRegion uv;
  // With layers 64 texels a side, a 64x32 icon ends at u = 1, v = 0.5.
  uv.u1 = static_cast<float>(i.width) / static_cast<float>(iconLayerSide_);
  uv.v1 = static_cast<float>(i.height) / static_cast<float>(iconLayerSide_);
  quad(x, y, x + w, y + h, uv, tint, static_cast<float>(index));
  return true;
}

engine::Vec2 UiBatch::text(const Font& font, std::string_view utf8, const PixelRect& box,
                           const TextLayoutOptions& options, engine::Color color) {
  TextLayoutOptions o = options;
  // The box overrides whatever size the caller's options carried. Layout runs even for invisible
  // text, because the returned size is still wanted, for instance to place a caret.
  o.boxWidth = box.w;
  o.boxHeight = box.h;
  TextLayout layout = font.layout(utf8, o);
  if (color.a > 0)
    for (const PlacedGlyph& g : layout.glyphs) {
      AtlasRegion r = atlas_.glyph(font, g.codepoint, o.pixelSize);
      if (r.width == 0) continue;
      // Whole pixels keep small text crisp.
      float x = std::round(box.x + g.x) + r.offsetX, y = std::round(box.y + g.y) + r.offsetY;
      quad(x, y, x + r.width, y + r.height, r, color);
    }
  return {layout.width, layout.height};
}

void UiBatch::uploadAtlas() {
  // Binds even when nothing changed, as drawVertices() relies on this for its atlas binding;
  // texture unit 0 must be active.
  glBindTexture(GL_TEXTURE_2D, texture_);
  if (atlas_.dirty()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, atlas_.pixels().data());
    atlas_.markUploaded();
  }
}

void UiBatch::drawVertices(const glm::mat4& project) {
  glViewport(0, 0, width_, height_);
  // end() flips y and a transform may mirror, so winding says nothing about which quads to show.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source factor is ONE because the shader's output is already multiplied by alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniformMatrix4fv(uProject_, 1, GL_FALSE, glm::value_ptr(project));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D_ARRAY, iconTexture_);
  glUniform1i(uIcons_, 1);
  glActiveTexture(GL_TEXTURE0);
  uploadAtlas();
  glUniform1i(uAtlas_, 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void UiBatch::flushInWorld(const glm::mat4& canvasToClip) {
  if (ready() && !vertices_.empty()) {
    // Tested against the world's depth but not written: a label's layers lie in one plane
    // and must not hide each other, only solids may hide them.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    drawVertices(canvasToClip);
    // Depth writes must come back on, or a later depth clear would have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
  }
  // Emptied even when nothing could be drawn, so canvas-space quads never leak into the next
  // canvas or the screen pass.
  vertices_.clear();
  transform_ = Affine2{};
}

void UiBatch::end() {
  if (!ready() || vertices_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  // Window pixels, origin top left, to clip space.
  glm::mat4 project(1);
  // For an 800x600 window, (0, 0) maps to (-1, 1) and (800, 600) to (1, -1). The floor of 1 avoids
  // dividing by zero when the window has no size.
  project[0][0] = 2.0f / static_cast<float>(std::max(width_, 1));
  project[1][1] = -2.0f / static_cast<float>(std::max(height_, 1));
  project[3][0] = -1;
  project[3][1] = 1;
  drawVertices(project);
}

}  // namespace app::render
