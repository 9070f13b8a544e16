/*
 * Instantiates the source template as a child of this object on awake and keeps a reference to the
 * copy. With no source it logs the object's path and makes nothing.
 */
#include "game/garage/template_mount.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/fields.h"

namespace game {

void TemplateMount::awake() {
  engine::GameObject* t = source.get();
  if (!t) {
    engine::log::warning("TemplateMount on \"" + gameObject().path() + "\": no template to include.");
    return;
  }
  copy_ = &world().instantiate(*t, &gameObject());
}

}  // namespace game

// Designer fields of a template inclusion.
RODADUA_COMPONENT(game::TemplateMount, "TemplateMount") { f.field("source", c.source); }
