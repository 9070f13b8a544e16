#pragma once
// What the cashier's notice adds on screen: while the notice that a shopper waits is up
// and the counter is out of view, an arrow at the screen edge points the way to it; once no
// shopper waits any longer, the notice goes by itself instead of staying up over an empty
// counter.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace game {

class Kasir;

class PetunjukKasir final : public engine::Behaviour<PetunjukKasir> {
 public:
  // The counter whose queue the notice is about.
  engine::Ref<Kasir> kasir;
  // The point the arrow points at; the counter's own object when unset.
  engine::ObjectRef tujuan;
  // The arrow: a label showing one arrow glyph, anchored at the lower-left corner of a
  // parent that spans the screen. Shown only while it has somewhere to point.
  engine::Ref<engine::ui::Text> panah;
  // The notification panel that says a shopper waits at the counter.
  int panelIndex = 2;
  // Reference pixels from each screen edge to the line the arrow's centre runs along: clear
  // of the stick (left), the button column (right) and the notices (top).
  float jarakKiri = 470;
  float jarakKanan = 420;
  float jarakAtas = 250;
  float jarakBawah = 200;

  // Keeps the arrow and the notice in step with the queue and the view.
  void update() override;

  // The arrow glyph pointing along a screen direction (x right, y up): one of eight.
  static std::string glyphFor(engine::Vec2 direction);
  // Distances from the left, right, top and bottom edges.
  struct Margins {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  // Where on a screen of `size` the arrow goes for a direction from the screen's centre:
  // where that direction meets the screen's edge moved in by the margins (never past the
  // centre). A zero direction points down (turn round).
  static engine::Vec2 edgePoint(engine::Vec2 direction, engine::Vec2 size, Margins margins);

 private:
  // True while a shopper still alive is registered at the counter.
  bool shopperWaits() const;
  void showArrow(bool shown);
  // Points the arrow at the counter; false when the counter is in view (or nothing to see
  // it with), so no arrow is needed.
  bool pointArrow();

  // The notice was taken down here; cleared once it is hidden, before its next pop-in.
  bool tookDown_ = false;
  bool reported_ = false;
};

}  // namespace game
