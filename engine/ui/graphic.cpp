/*
 * Ties the serialized field names of labels and pictures to their members.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::ui::Text, "Text") {
  f.field("text", c.text);
  f.field("color", c.color);
  f.field("fontSize", c.fontSize);
  // The names stand in the declaration order of TextAlignment; keep both lists in step.
  f.field("alignment", c.alignment,
          {"TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"});
  f.field("raycastTarget", c.raycastTarget);
}

RODADUA_COMPONENT(engine::ui::Image, "Image") {
  f.field("sprite", c.sprite);
  f.field("color", c.color);
  f.field("raycastTarget", c.raycastTarget);
}
