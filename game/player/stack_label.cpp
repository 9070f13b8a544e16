/*
 * Each frame turns the carry stack's count into a label: the magnet gives the count and capacity,
 * `countText` forms the words, and the label is moved above the stack. With no magnet or nothing
 * carried, the label is hidden and the rest of the frame's work is skipped.
 */
#include "game/player/stack_label.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/fields.h"

namespace game {

void StackLabel::start() {
  if (engine::GameObject* root = label.get()) root->setActive(false);
  if (engine::GameObject* full = penuh.get()) full->setActive(false);
}

std::string StackLabel::countText(int carried, int capacity) {
  return engine::text::fromInt(carried) + "/" + engine::text::fromInt(std::max(carried, capacity));
}

void StackLabel::update() {
  engine::GameObject* root = label.get();
  const Magnet* m = magnet.get();
  if (!m) {
    if (!reported_) engine::log::warning("StackLabel: magnet is not set; the stack count is not shown.");
    reported_ = true;
    if (root) root->setActive(false);
    return;
  }
  const int carried = m->carriedCount();
  if (root) root->setActive(carried > 0);
  // The text and position keep their last values while the label is hidden.
  if (carried == 0 || !root) return;

  const int capacity = m->capacityOfStack();
  if (engine::ui::Text* count = jumlah.get()) count->text = countText(carried, capacity);
  if (engine::GameObject* full = penuh.get()) full->setActive(carried >= capacity);
  // Over the place the top good flies to, so the label stands still while goods land.
  if (const engine::GameObject* anchor = m->player.get()) {
    // The first good adds no height: 3 goods 0.5 apart and a heightAboveTop of 0.8 give 2 * 0.5 +
    // 0.8 = 1.8 above the anchor.
    const float top = static_cast<float>(carried - 1) * m->verticalOffset;
    root->transform().setPosition(anchor->transform().position() + engine::Vec3::up() * (top + heightAboveTop));
  }
}

}  // namespace game

RODADUA_COMPONENT(game::StackLabel, "StackLabel") {
  f.field("magnet", c.magnet);
  f.field("label", c.label);
  f.field("jumlah", c.jumlah);
  f.field("penuh", c.penuh);
  f.field("heightAboveTop", c.heightAboveTop);
}
