#pragma once
// Puts a copy of a template into the scene under this object when the scene starts, so a
// scene can include a piece built once in its own file (the workshop's tabbed menu under
// its canvas). The copy keeps the template's local pose and its name.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class TemplateMount : public engine::Behaviour<TemplateMount> {
 public:
  // The template to include.
  engine::ObjectRef source;

  // Spawns the copy (once, however often the object is switched on).
  void awake() override;

  // The copy, or nullptr before it was made or when it is gone.
  engine::GameObject* mounted() const { return copy_.get(); }

 private:
  engine::ObjectRef copy_;
};

}  // namespace game
