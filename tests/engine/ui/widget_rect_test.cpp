// Where widgets land in canvas space: anchors, pivots, parents' positions and scales.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using engine::ui::Rect;
using engine::ui::Widget;
using uitest::UiFixture;
using uitest::Vec2;
using uitest::Vec3;
using uitest::GameObject;

// Computes widget rectangles in canvas space and compares them with values worked out by hand for
// a 1920 x 1080 canvas. A table of cases covers single widgets, and the later tests cover parents,
// nested canvases, zero scale, group alpha and another canvas size. Rectangles build on the
// parent's: the anchor picks a point or span in it, the position moves the pivot from there, and
// the scales multiply down the tree. The draw list and the conversion to local points rest on the
// same frames.
struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, size;
  Vec3 position, scale;
  Rect expected;
};

class WidgetRect : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

// The rectangle is asked for only after the fields and the transform are set. Corners are compared
// one by one with a float tolerance, and the case name is printed because the test names are
// indices.
TEST_P(WidgetRect, LandsWhereItsAnchorPivotAndScaleSay) {
  const RectCase& k = GetParam();
  auto& o = world.createObject("w", canvasObject);
  auto& w = o.addComponent<Widget>();
  w.anchorMin = k.anchorMin;
  w.anchorMax = k.anchorMax;
  w.pivot = k.pivot;
  w.size = k.size;
  o.transform().setLocalPosition(k.position);
  o.transform().setLocalScale(k.scale);
  Rect r = w.canvasRect();
  EXPECT_FLOAT_EQ(r.min.x, k.expected.min.x) << k.name;
  EXPECT_FLOAT_EQ(r.min.y, k.expected.min.y) << k.name;
  EXPECT_FLOAT_EQ(r.max.x, k.expected.max.x) << k.name;
  EXPECT_FLOAT_EQ(r.max.y, k.expected.max.y) << k.name;
}

// Size is added to the span between the anchors. In the stretched case the width is 1920 - 100 =
// 1820 around x 960, giving 50 to 1870; with equal anchors the size is the full size. The
// top-right case puts its pivot at (1910, 1070) and extends left and down from it. The mirrored
// case runs from 500 to 400, and the result still has min below max.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetRect,
    ::testing::Values(
        RectCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0, 0}, {1, 1, 1},
                 {{860, 490}, {1060, 590}}},
        RectCase{"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {300, 300}, {40, 60, 0}, {1, 1, 1},
                 {{40, 60}, {340, 360}}},
        RectCase{"top-right with pivot at its own top-right", {1, 1}, {1, 1}, {1, 1}, {100, 50},
                 {-10, -10, 0}, {1, 1, 1}, {{1810, 1020}, {1910, 1070}}},
        RectCase{"scaled about its pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0, 0},
                 {2, 0.5f, 1}, {{760, 515}, {1160, 565}}},
        RectCase{"stretched across the width", {0, 0}, {1, 0}, {0.5f, 0}, {-100, 80}, {0, 20, 0},
                 {1, 1, 1}, {{50, 20}, {1870, 100}}},
        RectCase{"mirrored by a negative scale", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 500, 0},
                 {-1, 1, 1}, {{400, 500}, {500, 600}}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(UiFixture, ParentsPositionAndScaleCarryToChildren) {
  auto& panel = widget("Panel", {960, 540}, {400, 400});
  panel.transform().setLocalScale({0.5f, 0.5f, 1});
  // A child anchored at the panel's top-right corner, 20 px further right in panel units.
  auto& child = world.createObject("Child", &panel);
  auto& w = child.addComponent<Widget>();
  w.setAnchor({1, 1});
  w.size = {100, 100};
  child.transform().setLocalPosition({20, 0, 0});
  Rect r = w.canvasRect();
  // Panel spans 860..1060 on screen; its corner (1060, 640); child centre 10 px right.
  EXPECT_FLOAT_EQ(r.center().x, 1070);
  EXPECT_FLOAT_EQ(r.center().y, 640);
  EXPECT_FLOAT_EQ(r.size().x, 50);
  // The way back divides by the scale gathered from the parents: 25 px on screen over 0.5 is 50 in
  // the child's units, measured from its pivot.
  auto local = engine::ui::canvasToLocal(child, {1070 + 25, 640});
  ASSERT_TRUE(local.has_value());
  EXPECT_FLOAT_EQ(local->x, 50);
  EXPECT_FLOAT_EQ(local->y, 0);
}

TEST_F(UiFixture, ACanvasInsideAnotherLaysOutAsAWidgetAndAnObjectOutsideEveryCanvasHasNoRect) {
  // The panel carries a canvas of its own, under the root one: it still frames as a widget.
  auto& panel = widget("Panel", {960, 540}, {400, 400});
  panel.addComponent<engine::ui::Canvas>();
  panel.transform().setLocalScale({0.5f, 0.5f, 1});
  auto& child = widget("Child", {0, 0}, {100, 100}, &panel);
  // The nested canvas doesn't restart the layout: the child is centred on (960, 540), and the
  // panel's scale halves its 100 px to 50.
  EXPECT_EQ(engine::ui::canvasRect(child), (Rect{{935, 515}, {985, 565}}));
  // The frame names the root canvas, not the nearer one on the panel.
  EXPECT_EQ(engine::ui::canvasFrame(child).canvas, canvas);

  auto& loose = world.createObject("Loose");
  auto& inLoose = world.createObject("InLoose", &loose);
  EXPECT_EQ(engine::ui::canvasFrame(inLoose).canvas, nullptr);
  // Without a canvas above it there is nothing to measure against, so the result is an empty
  // rectangle rather than an error.
  EXPECT_EQ(engine::ui::canvasRect(inLoose), Rect{});
}

TEST_F(UiFixture, ZeroScaledWidgetHasNoLocalPointAndIsLeftOutOfTheDrawList) {
  auto& panel = widget("Panel", {960, 540}, {400, 400});
  auto& inner = widget("Inner", {0, 0}, {50, 50}, &panel);
  auto& visible = widget("Visible", {100, 100}, {50, 50});
  panel.transform().setLocalScale({0, 0, 0});
  // A zero scale can't be inverted, so there is no local point, even for a child whose own scale
  // is 1.
  EXPECT_FALSE(engine::ui::canvasToLocal(inner, {960, 540}).has_value());
  std::vector<GameObject*> drawn;
  for (auto& v : engine::ui::widgetsInDrawOrder(world)) drawn.push_back(v.object);
  // The canvas object itself comes first in the list. The zero-scaled panel takes its child out
  // with it.
  EXPECT_EQ(drawn, (std::vector<GameObject*>{canvasObject, &visible}));
}

TEST_F(UiFixture, GroupAlphaMultipliesDownTheTree) {
  auto& panel = widget("Panel", {960, 540}, {400, 400});
  auto& inner = widget("Inner", {0, 0}, {50, 50}, &panel);
  panel.addComponent<engine::ui::CanvasGroup>().alpha = 0.5f;
  inner.addComponent<engine::ui::CanvasGroup>().alpha = 0.5f;
  EXPECT_FLOAT_EQ(engine::ui::groupAlpha(inner), 0.25f);
  auto views = engine::ui::widgetsInDrawOrder(world);
  // Canvas, panel and inner, parents before children, so index 2 is inner. The assert guards that
  // index.
  ASSERT_EQ(views.size(), 3u);
  EXPECT_FLOAT_EQ(views[2].alpha, 0.25f);
}

TEST_F(UiFixture, AWiderCanvasKeepsCornerAnchoredWidgetsInTheirCorners) {
  // Has to come before the rectangle is read. The right edge moves from 1920 to 2400, and the
  // widget follows it because its anchor is a fraction of the canvas size.
  pointer().setCanvasSize({2400, 1080});
  auto& o = world.createObject("TopRight", canvasObject);
  auto& w = o.addComponent<Widget>();
  w.setAnchor({1, 1});
  w.pivot = {1, 1};
  w.size = {100, 100};
  EXPECT_EQ(w.canvasRect(), (Rect{{2300, 980}, {2400, 1080}}));
}

}  // namespace
