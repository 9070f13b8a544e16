// Dragging: a menu entry dragged out into the world (DragUIItem) and a draggable panel
// (DragAndDrop), driven through the pointer as the front end drives it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/widget.h"
#include "game/garage/canvas_place.h"
#include "game/garage/drag_and_drop.h"
#include "game/garage/drag_ui_item.h"
#include "garage_fixture.h"

namespace {

// A floor 40 x 40 with its top at y 0, a camera 10 up and 10 back looking down 45 degrees
// at the origin (the middle of the screen), and a canvas with one 100 x 100 entry at
// (-600, -300) from the middle.
struct DragWorld : ::testing::Test {
  engine::World world;
  engine::GameObject* camera = nullptr;
  engine::GameObject* entry = nullptr;
  engine::GameObject* prefab = nullptr;
  engine::GameObject* previewPrefab = nullptr;
  game::DragUIItem* item = nullptr;
  static constexpr engine::Vec2 kEntryHome{-600, -300};
  static constexpr engine::Vec2 kEntryOnScreen{360, 240};  // 960 - 600, 540 - 300
  static constexpr engine::Vec2 kMiddle{960, 540};
  // Near the top edge the view ray points about 15 degrees below the horizon. From a height of 10
  // it would reach y 0 near z 27, past the floor's edge at z 20, so it hits nothing.
  static constexpr engine::Vec2 kSky{960, 1075};

  DragWorld() {
    auto& floor = world.createObject("Lantai");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().size = {40, 1, 40};
    camera = &world.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0, 10, -10});
    camera->transform().setEulerAngles({45, 0, 0});
    camera->addComponent<engine::Camera>().fieldOfView = 60;
    prefab = &world.createTemplate("Kerucut");
    previewPrefab = &world.createTemplate("KerucutBayangan");

    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::ui::Canvas>();
    auto& menu = world.createObject("Menu", &canvas);
    auto& menuRect = menu.addComponent<engine::ui::Widget>();
    // Anchors at opposite corners with zero extra size stretch the menu over the whole canvas, so
    // the entry's local position is measured from the middle of the screen.
    menuRect.anchorMin = {0, 0};
    menuRect.anchorMax = {1, 1};
    menuRect.size = {0, 0};
    entry = &world.createObject("Kerucut", &menu);
    entry->transform().setLocalPosition({kEntryHome.x, kEntryHome.y, 0});
    auto& entryRect = entry->addComponent<engine::ui::Widget>();
    entry->addComponent<engine::ui::Image>();
    item = &entry->addComponent<game::DragUIItem>();
    item->PrefabToInstantiate = prefab;
    item->PreviewPrefab = previewPrefab;
    item->UIDragElement = &entryRect;
    item->Canvas = &menuRect;
    // The first frame runs after the item's fields are set, so nothing in it meets a half-wired
    // entry.
    frames(1);
  }
  void frames(int n) { world.runFrames(n, garagetest::kFrame); }
  engine::ui::PointerInput& pointer() { return world.system<engine::ui::PointerInput>(); }
  // Searches root objects alone, because the menu entry is also named "Kerucut" but is a child of
  // the menu. Objects already marked for removal are left out, as they can remain in the world
  // until a frame has run.
  std::vector<engine::GameObject*> named(const std::string& name) const {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* r : world.roots())
      if (r->name == name && !r->removalRequested()) out.push_back(r);
    return out;
  }
  engine::Vec2 entryLocal() const {
    engine::Vec3 p = entry->transform().localPosition();
    return {p.x, p.y};
  }
  // The drag starts once the finger has moved past the threshold; the entry moves with the
  // finger from there on (so it trails the finger by that first step).
  static constexpr engine::Vec2 kFirstStep{12, 0};
  // Leaves the finger down, so the caller decides where to release it. The middle move is needed
  // to pass the drag threshold; the last one then carries the entry along.
  void dragTo(engine::Vec2 to) {
    pointer().pointerDown(0, kEntryOnScreen);
    pointer().pointerMove(0, kEntryOnScreen + kFirstStep);
    pointer().pointerMove(0, to);
  }
};

TEST_F(DragWorld, ReleasedOverTheFloorCreatesOneObjectAtTheHitPointAndTheEntryGoesHome) {
  dragTo(kMiddle);
  // The entry followed the finger to the middle.
  EXPECT_NEAR(entryLocal().x, -kFirstStep.x, 1e-3);
  EXPECT_NEAR(entryLocal().y, -kFirstStep.y, 1e-3);
  pointer().pointerUp(0, kMiddle);
  // No frame has run since the release, so the object must be created within the pointer event
  // itself.
  std::vector<engine::GameObject*> made = named("Kerucut");
  ASSERT_EQ(made.size(), 1u);
  engine::Vec3 at = made[0]->transform().position();
  EXPECT_NEAR(at.x, 0, 1e-3);
  EXPECT_NEAR(at.y, 0, 1e-3);
  EXPECT_NEAR(at.z, 0, 1e-3);
  EXPECT_EQ(made[0]->transform().rotation(), engine::Quat::identity());

  // Half a second of frames back home, evenly: after 13 frames 12 steps of 0.02 s are done.
  frames(13);
  // 12 steps of 0.02 s are 0.24 s of the 0.5 s, or 0.48 of the way. From x -12 to -600 that gives
  // -294.24, and from y 0 to -300 it gives -144.
  const engine::Vec2 from{-kFirstStep.x, -kFirstStep.y};
  EXPECT_NEAR(entryLocal().x, from.x + (kEntryHome.x - from.x) * 0.48f, 0.01f);
  EXPECT_NEAR(entryLocal().y, from.y + (kEntryHome.y - from.y) * 0.48f, 0.01f);
  // 26 frames in all make 25 steps, the full half second, so the entry must now be home.
  frames(13);
  EXPECT_NEAR(entryLocal().x, kEntryHome.x, 1e-3);
  EXPECT_NEAR(entryLocal().y, kEntryHome.y, 1e-3);
  EXPECT_EQ(entry->transform().localPosition().z, 0);
  EXPECT_EQ(named("Kerucut").size(), 1u);
}

TEST_F(DragWorld, PreviewHangsTenUnitsInFrontOfTheCameraUnderTheFinger) {
  for (engine::Vec2 finger : {kMiddle, engine::Vec2{200, 900}, engine::Vec2{1800, 100}}) {
    dragTo(finger);
    ASSERT_NE(item->preview(), nullptr);
    const engine::Vec3 p = item->preview()->transform().position();
    const engine::Transform& cam = camera->transform();
    // The distance of 10 is measured along the camera's forward axis, not along the ray under the
    // finger, so near the corners the preview is farther than 10 from the camera in a straight
    // line.
    EXPECT_NEAR(engine::dot(p - cam.position(), cam.forward()), 10, 1e-3);
    // Seen from the camera, it lies where the finger is.
    const engine::Vec3 local = cam.inverseTransformDirection(p - cam.position());
    // Projects the preview back to the screen. 30 is half the 60 degree field of view, so dividing
    // by the half extents at depth 1 gives -1 to 1, which is then mapped to pixels: 0 becomes 960
    // across and 540 up.
    const float halfHeight = std::tan(30 * engine::kDeg2Rad);
    const float aspect = 1920.0f / 1080.0f;
    EXPECT_NEAR((local.x / local.z / (halfHeight * aspect) + 1) / 2 * 1920, finger.x, 0.05);
    EXPECT_NEAR((local.y / local.z / halfHeight + 1) / 2 * 1080, finger.y, 0.05);
    // The pointer is kept because preview() turns null on release, while the object itself is
    // still marked for removal and can be inspected until the next frame.
    engine::GameObject* preview = item->preview();
    pointer().pointerUp(0, finger);
    EXPECT_EQ(item->preview(), nullptr);
    EXPECT_TRUE(preview->removalRequested());
    // The next round presses the entry at its home position, so the return of 26 frames has to
    // finish first.
    frames(30);
  }
  EXPECT_EQ(named("KerucutBayangan").size(), 0u);
}

TEST_F(DragWorld, DropOverEmptySkyCreatesNothingAndSaysNothing) {
  engine::LogCapture log;
  dragTo(kSky);
  pointer().pointerUp(0, kSky);
  frames(30);
  EXPECT_EQ(named("Kerucut").size(), 0u);
  EXPECT_EQ(log.texts(), std::vector<std::string>{});
  EXPECT_NEAR(entryLocal().x, kEntryHome.x, 1e-3);
}

TEST_F(DragWorld, DropWithoutATemplateSaysSo) {
  // With no preview template the drag still has to run to its end. The release point is over the
  // floor, so the message comes from the absent template and not from a missed hit.
  item->PrefabToInstantiate = nullptr;
  item->PreviewPrefab = nullptr;
  engine::LogCapture log;
  dragTo(kMiddle);
  pointer().pointerUp(0, kMiddle);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"No prefab to instantiate"});
  EXPECT_EQ(item->preview(), nullptr);
}

TEST_F(DragWorld, DraggingAgainDuringTheSpringBackStartsFromWhereTheEntryIs) {
  dragTo(kMiddle);
  pointer().pointerUp(0, kMiddle);
  // Five frames make four steps, 0.08 s of 0.5 s, so the entry is 16 percent of the way home, near
  // (-106, -48) from the middle.
  frames(5);
  // The entry is on its way home, away from its home rect: press it where it is now.
  const engine::Vec2 now = engine::ui::canvasRect(*entry).center();
  pointer().pointerDown(0, now);
  pointer().pointerMove(0, now + engine::Vec2{0, 100});
  pointer().pointerUp(0, now + engine::Vec2{0, 100});
  frames(40);
  // Home is still the original place, not the point where the second drag picked the entry up.
  // Both releases were over the floor, hence two objects.
  EXPECT_NEAR(entryLocal().x, kEntryHome.x, 1e-3);
  EXPECT_NEAR(entryLocal().y, kEntryHome.y, 1e-3);
  EXPECT_EQ(named("Kerucut").size(), 2u);
}

TEST_F(DragWorld, MenuClosedMidDragTakesThePreviewAwayAndPutsTheEntryHome) {
  dragTo(kMiddle);
  engine::GameObject* preview = item->preview();
  ASSERT_NE(preview, nullptr);
  // Hiding the parent has to end the drag at once: the preview is checked before any frame runs.
  // The entry is later compared exactly with its home, since it is put there and not rolled back
  // over time.
  entry->parent()->setActive(false);
  EXPECT_TRUE(preview->removalRequested());
  EXPECT_EQ(item->preview(), nullptr);
  pointer().pointerUp(0, kMiddle);  // the end never reaches the hidden entry
  frames(2);
  EXPECT_EQ(named("KerucutBayangan").size(), 0u);
  EXPECT_EQ(named("Kerucut").size(), 0u);
  EXPECT_EQ(entryLocal(), kEntryHome);
}

// A 400 x 300 panel in the middle of the canvas.
struct PanelWorld : ::testing::Test {
  engine::World world;
  engine::GameObject* panel = nullptr;
  game::DragAndDrop* drag = nullptr;
  PanelWorld() {
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::ui::Canvas>();
    panel = &world.createObject("Panel", &canvas);
    panel->addComponent<engine::ui::Widget>().size = {400, 300};
    panel->addComponent<engine::ui::Image>();
    drag = &panel->addComponent<game::DragAndDrop>();
    // The depth of 3 is there to show that dragging changes x and y and leaves z alone.
    panel->transform().setLocalPosition({0, 0, 3});
    world.runFrames(1, garagetest::kFrame);
  }
  engine::ui::PointerInput& pointer() { return world.system<engine::ui::PointerInput>(); }
  engine::Vec2 pivot() const { return game::canvas::pivotPosition(*panel).value(); }
};

TEST_F(PanelWorld, FollowsTheFingerHalfTransparentAndStaysWhereDropped) {
  // The first frame has filled this in: x and y are the pivot on the canvas, z is the local depth.
  // The canvas group is present although the fixture adds none.
  EXPECT_EQ(drag->originalPosition, (engine::Vec3{960, 540, 3}));
  ASSERT_TRUE(drag->canvasGroup);
  // The press is 40 right of and 20 above the pivot, yet after the move the pivot lies exactly
  // under the finger. The panel does not keep the grab offset, unlike the menu entry above.
  pointer().pointerDown(0, {1000, 560});
  pointer().pointerMove(0, {1300, 700});
  EXPECT_FLOAT_EQ(drag->canvasGroup->alpha, 0.6f);
  EXPECT_FALSE(drag->canvasGroup->blocksRaycasts);
  EXPECT_EQ(pivot(), (engine::Vec2{1300, 700}));
  pointer().pointerMove(0, {1500, 200});  // over nothing at all: still under the finger
  EXPECT_EQ(pivot(), (engine::Vec2{1500, 200}));
  EXPECT_EQ(panel->transform().localPosition().z, 3);
  pointer().pointerUp(0, {1500, 200});
  EXPECT_FLOAT_EQ(drag->canvasGroup->alpha, 1);
  EXPECT_TRUE(drag->canvasGroup->blocksRaycasts);
  world.runFrames(5, garagetest::kFrame);
  EXPECT_EQ(pivot(), (engine::Vec2{1500, 200}));
}

TEST_F(PanelWorld, HiddenMidDragOpensSolidAgain) {
  pointer().pointerDown(0, {1000, 560});
  pointer().pointerMove(0, {1300, 700});
  // The panel is hidden before the finger lifts, so its alpha and raycast blocking cannot depend
  // on the release to be restored.
  panel->setActive(false);
  pointer().pointerUp(0, {1300, 700});
  panel->setActive(true);
  EXPECT_FLOAT_EQ(drag->canvasGroup->alpha, 1);
  EXPECT_TRUE(drag->canvasGroup->blocksRaycasts);
  // The panel stays where it was dragged, and a hit there shows that it takes the pointer again;
  // with blocksRaycasts left false the test would pass through it.
  EXPECT_EQ(pointer().hitTest({1300, 700}), panel);
}

}  // namespace
