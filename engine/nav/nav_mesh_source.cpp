/*
 * Registers the component and its box fields under their member names.
 */
#include "engine/nav/nav_mesh_source.h"

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::NavMeshSource, "NavMeshSource") {
  f.field("size", c.size);
  f.field("center", c.center);
  f.field("walkable", c.walkable);
}
