/*
 * Draws a list of solids with one shader program and five meshes uploaded at construction. draw()
 * brings the shadow map up to date first, then clears the target, sets what is common to the view
 * and issues one draw call per item in list order. It does not sort, so translucent items belong
 * after the opaque ones they should blend over. Depth test, culling and blending are switched off
 * again at the end for whatever draws next. If the program did not build, only the clear happens.
 */
#include "app/render/scene_renderer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "app/render/shape_mesh.h"
#include "app/render/view_math.h"

namespace app::render {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uSunMap;
out vec3 vNormal;
out vec4 vSunMap;
void main() {
  vNormal = uNormal * aNormal;
  vec4 world = uModel * vec4(aPosition, 1.0);
  vSunMap = uSunMap * world;
  gl_Position = uViewProj * world;
}
)";

// ES gives sampler2DShadow no default precision, hence the guarded line. uLight is the direction
// the light travels, so it is negated to compare with the normal. A face square to a sun of
// intensity 1 gets 0.5 + 0.55 = 1.05 and the result is capped at 1; a face turned away or in
// shadow keeps the 0.5.
const char* kFragment = R"(
#ifdef GL_ES
precision mediump sampler2DShadow;
#endif
in vec3 vNormal;
in vec4 vSunMap;
uniform vec4 uColor;
uniform float uEmissive;
uniform vec3 uLight;
uniform float uSun;
uniform sampler2DShadow uShadow;
uniform float uShadowOn;
out vec4 fragColor;
// 1 where the sun reaches, towards 0 in the shadow of a solid nearer the sun. Outside the
// map is always lit.
float sunlit() {
  // The sun's projection is orthographic: no divide by w.
  vec3 p = vSunMap.xyz;
  if (uShadowOn < 0.5 || any(greaterThan(abs(p - 0.5), vec3(0.5)))) return 1.0;
  return texture(uShadow, p);
}
void main() {
  vec3 n = normalize(vNormal);
  float facing = dot(n, -uLight);
  // Faces turned from the sun are in their own shade already.
  float diffuse = max(facing, 0.0) * uSun * (facing > 0.0 ? sunlit() : 1.0);
  // Ambient is high on purpose: a phone screen outdoors wants flat, readable colours.
  float light = 0.5 + 0.55 * diffuse + uEmissive;
  fragColor = vec4(min(uColor.rgb * light, vec3(1.0)), uColor.a);
}
)";

}  // namespace

SceneRenderer::SceneRenderer() {
  // Leaving here keeps shadow_ null and the mesh names 0, which draw() and the destructor both
  // allow for.
  if (!program_.build("shape", kVertex, kFragment)) return;
  uViewProj_ = program_.uniform("uViewProj");
  uModel_ = program_.uniform("uModel");
  uNormal_ = program_.uniform("uNormal");
  uColor_ = program_.uniform("uColor");
  uEmissive_ = program_.uniform("uEmissive");
  uLight_ = program_.uniform("uLight");
  uSun_ = program_.uniform("uSun");
  uSunMap_ = program_.uniform("uSunMap");
  uShadow_ = program_.uniform("uShadow");
  uShadowOn_ = program_.uniform("uShadowOn");
  shadow_ = std::make_unique<ShadowMap>();
  // draw() uses the MeshKind value as an index, so this order must match the enum. The last entry
  // is the particle ball, coarser than the sphere (8 by 4 against 24 by 12).
  const Mesh cpu[5] = {buildBox(), buildCylinder(24), buildSphere(24, 12), buildPlane(),
                       buildSphere(8, 4)};
  for (size_t i = 0; i < meshes_.size(); ++i) {
    GpuMesh& g = meshes_[i];
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cpu[i].vertices.size() * sizeof(MeshVertex)),
                 cpu[i].vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be made while g.vao is bound; draw()
    // then binds the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cpu[i].indices.size() * sizeof(uint32_t)),
                 cpu[i].indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    // The normal starts after the three position floats, at byte 12. Attributes 0 and 1 match the
    // layout locations in kVertex.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    g.count = static_cast<GLsizei>(cpu[i].indices.size());
  }
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  // Names still 0 were never created and are skipped.
  for (GpuMesh& g : meshes_) {
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
  }
}

void SceneRenderer::draw(const ViewSetup& view, const std::vector<DrawItem>& items, int width,
                         int height) {
  // Without sunlight there is nothing to shade, so the shadow pass is skipped as well.
  const bool shadows = shadows_ && ready() && shadow_ && shadow_->ready() && view.sunIntensity > 0;
  SunView sunView;
  if (shadows) {
    shadow_->update(sunViewFor(view, shadowRadiusFor(view)), items);
    // update() may keep an older map, so the lookup must use the view that map was drawn with; the
    // view just requested could shift the shadows off their solids.
    sunView = shadow_->drawnView();
  }
  // Set after the shadow pass, which leaves the viewport at the map's own size.
  glViewport(0, 0, width, height);
  glClearColor(view.background.r, view.background.g, view.background.b, 1);
  // glClear leaves depth untouched while depth writes are off, so they are switched on first.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!ready()) return;

  glm::mat4 viewProj =
      projectionMatrix(view.fieldOfView, height > 0 ? float(width) / float(height) : 1,
                       view.nearClip, view.farClip) *
      viewMatrix(view.position, view.rotation);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The Z mirror in the view matrix turns counter-clockwise faces clockwise.
  glFrontFace(GL_CW);
  glUseProgram(program_.id());
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glm::vec3 sun(view.sunDirection.x, view.sunDirection.y, view.sunDirection.z);
  // A vector of almost no length cannot be normalised; straight down is also what sunViewFor()
  // falls back to, so light and shadows agree.
  if (glm::length(sun) < 1e-4f) sun = glm::vec3(0, -1, 0);
  glUniform3fv(uLight_, 1, glm::value_ptr(glm::normalize(sun)));
  // The cap holds the brightest unshadowed light at 0.5 + 0.55 * 2 = 1.6 before emissive is added.
  glUniform1f(uSun_, std::min(view.sunIntensity, 2.0f));
  glUniformMatrix4fv(uSunMap_, 1, GL_FALSE, glm::value_ptr(sunView.worldToMap));
  glUniform1f(uShadowOn_, shadows ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  // With shadows off no texture is bound, and uShadowOn at 0 makes the shader return before it
  // uses a sample.
  glBindTexture(GL_TEXTURE_2D, shadows ? shadow_->texture() : 0);
  glUniform1i(uShadow_, 1);
  glActiveTexture(GL_TEXTURE0);

  bool blending = false;
  for (const DrawItem& item : items) {
    // The same threshold decides in ShadowMap::castersChanged() which items cast, so whatever is
    // blended here throws no shadow.
    bool translucent = item.color.a < 0.999f;
    // State changes only where the list switches between opaque and translucent. Translucent items
    // still test depth, so solids in front hide them, but do not write it, so they do not hide
    // what is drawn later.
    if (translucent != blending) {
      blending = translucent;
      if (blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    // A plane is seen from both sides (floors seen from below in a tilted view).
    if (item.mesh == MeshKind::Plane) glDisable(GL_CULL_FACE);
    const GpuMesh& g = meshes_[static_cast<size_t>(item.mesh)];
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1)
    // the normal (1, 1, 0) becomes (0.5, 1, 0), and the fragment shader restores its length.
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(uColor_, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform1f(uEmissive_, item.emissive);
    glBindVertexArray(g.vao);
    // The null pointer is an offset of 0 into the index buffer recorded in the vertex array; the
    // type matches the uint32_t indices uploaded.
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    if (item.mesh == MeshKind::Plane) glEnable(GL_CULL_FACE);
  }
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  // A list that ends on a translucent item leaves depth writes off, which would make a later depth
  // clear do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace app::render
