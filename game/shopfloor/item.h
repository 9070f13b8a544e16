#pragma once
// The part-number components on spare parts that service bays ask for: tyres (`Item`),
// exhausts (`ItemKnalpot`) and oil (`itemOli`). The number is decimal text.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

// A tyre and its part number.
class Item final : public engine::Behaviour<Item> {
 public:
  // Tyre part number as decimal text.
  std::string ID_BAN;
  // Kept for the designer; nothing reads or sets it.
  bool isPlacedOnTable = false;
  // The tyre that started last; read by nothing.
  static engine::Ref<Item> instance;

  // Claims `instance`.
  void start() override;
};

// An exhaust and its part number.
class ItemKnalpot : public engine::Behaviour<ItemKnalpot> {
 public:
  // Exhaust part number as decimal text.
  std::string ID_KNALPOT;
  // Kept for the designer; nothing reads or sets it.
  bool isPlacedOnTable = false;
  // The exhaust that started last; read by nothing.
  static engine::Ref<ItemKnalpot> instance;

  // Claims `instance`.
  void start() override;
};

// A bottle of oil and its part number.
class itemOli : public engine::Behaviour<itemOli> {
 public:
  // Oil part number as decimal text.
  std::string ID_OLI;
  // Kept for the designer; nothing reads or sets it.
  bool isPlacedOnTable = false;
  // The oil that started last; read by nothing.
  static engine::Ref<itemOli> instance;

  // Claims `instance`.
  void start() override;
};

}  // namespace game
