#pragma once
// A menu entry dragged out into the world: while the finger moves, the entry follows it and
// a preview of the object hangs 10 units in front of the camera under the finger; on
// release the entry springs back home in half a second, and if the finger was over scene
// geometry a copy of the entry's object is created where the camera's ray met it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/widget.h"

namespace game {

class DragUIItem : public engine::Behaviour<DragUIItem>, public engine::ui::DragHandler {
 public:
  // How far the drop ray reaches.
  static constexpr float kDropReach = 1000;
  // How far in front of the camera the preview hangs.
  static constexpr float kPreviewDepth = 10;
  // Seconds the entry takes to spring back home.
  static constexpr double kReturnSeconds = 0.5;

  // What a successful drop creates.
  engine::ObjectRef PrefabToInstantiate;
  // The preview that follows the finger (optional). It should carry no collider: the drop
  // ray is cast while the preview is still in the world.
  engine::ObjectRef PreviewPrefab;
  // The widget that moves with the finger.
  engine::Ref<engine::ui::Widget> UIDragElement;
  // The widget in whose local space pointer positions are measured.
  engine::Ref<engine::ui::Widget> Canvas;

  // Takes the entry's home position.
  void start() override;
  void onBeginDrag(const engine::ui::PointerEvent& e) override;
  void onDrag(const engine::ui::PointerEvent& e) override;
  void onEndDrag(const engine::ui::PointerEvent& e) override;
  // A menu closed in the middle of a drag never delivers its end: the preview goes and the
  // entry is put back home.
  void onDisable() override;

  // Creates a copy of PrefabToInstantiate at `position` ("No prefab to instantiate" when
  // none is set).
  void CreateObject(engine::Vec3 position);
  // Moves `r` to `targetPosition` (local x and y, depth 0) evenly over `duration` seconds,
  // one step at the end of each frame.
  engine::Routine Coroutine_MoveUIElement(engine::Ref<engine::ui::Widget> r, engine::Vec2 targetPosition,
                                          double duration);

  // The live preview, or nullptr.
  engine::GameObject* preview() const { return previewInstance.get(); }
  // The entry's home position.
  engine::Vec2 homePosition() const { return mOriginalPosition; }

 private:
  engine::Vec2 mOriginalLocalPointerPosition;
  engine::Vec3 mOriginalPanelLocalPosition;
  engine::Vec2 mOriginalPosition;
  engine::ObjectRef previewInstance;
};

}  // namespace game
