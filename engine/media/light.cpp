/*
 * Lists a light's designer fields, with the type names in the order LightType declares them.
 */
#include "engine/media/light.h"

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::media::Light, "Light") {
  f.field("type", c.type, {"Directional", "Point", "Spot"});
  f.field("color", c.color);
  f.field("intensity", c.intensity);
  f.field("range", c.range);
  f.field("spotAngle", c.spotAngle);
}
