#include "game/player/magnet.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/media/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/core/game_managers.h"
#include "game/core/sounds.h"
#include "game/core/keys.h"
#include "game/core/money.h"
#include "game/shopfloor/table.h"

namespace game {

engine::Ref<Magnet> Magnet::instance;

namespace {

bool contains(const std::vector<engine::ObjectRef>& list, const engine::GameObject* o) {
  return std::any_of(list.begin(), list.end(), [o](const engine::ObjectRef& r) { return r.get() == o; });
}

}  // namespace

void Magnet::start() {
  jumlahDibawa = 1;
  if (!Particle.empty() && Particle[0])
    if (auto* effect = Particle[0]->getComponent<engine::media::ParticleSystem>()) effect->stop();
  instance = this;
  bindButton();
  if (engine::GameObject* hint = fullHint.get()) hint->setActive(false);
}

engine::Vec3 Magnet::reachOrigin() const {
  const engine::GameObject* from = reachPoint ? reachPoint.get() : player.get();
  return from ? from->transform().position() : engine::Vec3{};
}

void Magnet::update() {
  // Without its anchor the stack has nowhere to go: said once, not failed every frame.
  if (!player) {
    if (!anchorReported_) engine::log::warning("Magnet: player is not set; the carry stack does nothing.");
    anchorReported_ = true;
    return;
  }
  if (!isPlacingItemsOnTable) ArrangeItemsInStack();
  jumlahDibawa = engine::Prefs::getInt(keys::BawaItemSkill, kNewSaveCapacity);
  if (isServiceMotor) {
    // The bay took its part; what is left stays on the player, off the list until the scan
    // below takes it back (see inReach).
    itemsInStack.clear();
    itemsPickedUpCount_ = 0;
    isServiceMotor = false;
  }
  if (isPlacingItemsOnTable) return;
  UpdateHapusItemButton();

  const engine::Vec3 origin = reachOrigin();
  bool refusedForRoom = false;
  itemsPickedUpCount_ = static_cast<int>(itemsInStack.size());
  for (const std::string& tag : itemTags) {
    for (engine::GameObject* g : world().findAllWithTag(tag)) {
      if (g->removalRequested()) continue;
      // Goods on the floor are reached from the hands; a good riding on the anchor is the
      // player's own wherever it is. A service bay lets go of the whole list, and the goods
      // it did not take have to come back, however high the stack rises above the hands
      // and however far a good still flying up to a running player trails behind, rather
      // than ride along uncounted.
      if (!inReach(*g, origin)) continue;
      if (!pickedItemTag_.empty() && !g->compareTag(pickedItemTag_)) {
        engine::log::info("Player already holds an item with a different tag. Cannot pick up another item.");
        continue;
      }
      if (g->compareTag(kSpecialTag)) {
        // A special good rides alone and ignores the capacity.
        if (itemsInStack.empty()) {
          itemsInStack.emplace_back(g);
          pickedItemTag_ = tag;
        }
        ArrangeItemsInStack();
        continue;
      }
      // The capacity test comes first, so a full stack says so every frame: its own goods
      // lie within range.
      if (itemsPickedUpCount_ >= jumlahDibawa) {
        ArrangeItemsInStack();
        engine::log::info("Cannot pick up more items. Already carrying maximum items.");
        // The stack's own goods are always in reach; only a good left lying is a refusal
        // the player should be told about.
        refusedForRoom = refusedForRoom || uncarriedInReach(tag, origin);
        break;
      }
      if (!contains(itemsInStack, g)) {
        itemsInStack.emplace_back(g);
        pickedItemTag_ = tag;
        ++itemsPickedUpCount_;
      }
    }
  }
  if (itemsInStack.empty()) pickedItemTag_.clear();
  updateFullHint(refusedForRoom);
  HandleMoneyItems();
}

int Magnet::carriedCount() const {
  return static_cast<int>(std::count_if(itemsInStack.begin(), itemsInStack.end(),
                                        [](const engine::ObjectRef& r) { return r.get() != nullptr; }));
}

int Magnet::capacityOfStack() const { return pickedItemTag_ == kSpecialTag ? 1 : jumlahDibawa; }

bool Magnet::inReach(const engine::GameObject& good, engine::Vec3 origin) const {
  return good.parent() == player.get() || engine::distance(good.transform().position(), origin) <= pickupRadius;
}

bool Magnet::uncarriedInReach(const std::string& tag, engine::Vec3 origin) const {
  for (engine::GameObject* g : world().findAllWithTag(tag))
    if (!g->removalRequested() && !contains(itemsInStack, g) &&
        engine::distance(g->transform().position(), origin) <= pickupRadius)
      return true;
  return false;
}

void Magnet::updateFullHint(bool refusedNow) {
  engine::GameObject* hint = fullHint.get();
  const double now = world().time().time;
  if (hint && refusedNow && !refusedLastFrame_) {
    hint->setActive(true);
    hintUntil_ = now + kFullHintSeconds;
  } else if (hint && hint->activeSelf() && now >= hintUntil_) {
    hint->setActive(false);
  }
  refusedLastFrame_ = refusedNow;
}

void Magnet::ArrangeItemsInStack() {
  engine::GameObject& anchor = *player;
  const engine::Vec3 base = anchor.transform().position();
  float h = 0;
  for (const engine::ObjectRef& ref : itemsInStack) {
    engine::GameObject* g = ref.get();
    if (!g) continue;
    g->setParent(&anchor);
    // The newest flight decides where a good goes and a stack flight has no completion,
    // so the one it replaces can go: otherwise every good would drag a second's worth of
    // stale flights behind it.
    engine::tween::kill(*g);
    engine::tween::moveTo(*g, {base.x, base.y + h, base.z}, pickupSpeed);
    g->setActive(true);
    h += verticalOffset;
  }
}

void Magnet::HandleMoneyItems() {
  if (moneyTags.empty()) return;
  const engine::Vec3 origin = reachOrigin();
  for (engine::GameObject* m : world().findAllWithTag(moneyTags)) {
    if (engine::distance(m->transform().position(), origin) > kMoneyPickupDistance) continue;
    // Already paid for and flying to the player: it is no longer a pickup on the floor.
    if (isBanked(*m)) continue;
    engine::log::info("Player is within pickup radius of money item.");
    if (!pickedItemTag_.empty() && !m->compareTag(pickedItemTag_)) {
      engine::log::info("Player is already holding an item with a different tag. Cannot pick up another item.");
      continue;
    }
    if (GameManagers* gm = GameManagers::instance.get()) gm->PlayAudio(sound::kClick);
    engine::log::info("Player picked up a money item.");
    UangArrangeToPlayer(m);
    if (!contains(uangInStack, m)) uangInStack.emplace_back(m);
  }
}

void Magnet::UangArrangeToPlayer(engine::GameObject* item) {
  (void)item;
  engine::log::info("Arranging money item to player.");
  const engine::Vec3 base = player->transform().position();
  const engine::Ref<Magnet> self(this);
  float h = 0;
  for (const engine::ObjectRef& ref : uangInStack) {
    engine::GameObject* p = ref.get();
    if (!p) continue;
    const engine::Vec3 d{base.x, base.y + h, base.z};
    engine::log::info("Moving money item to destination: " + engine::text::fromVec3(d));
    engine::ObjectRef pickup = ref;
    engine::tween::moveTo(*p, d, pickupSpeed).onComplete([self, pickup] {
      if (Magnet* m = self.get()) m->moneyArrived(pickup);
    });
    h += verticalOffset;
  }
}

void Magnet::moneyArrived(const engine::ObjectRef& pickup) {
  engine::GameObject* p = pickup.get();
  if (!p) return;
  if (!Particle.empty() && Particle[0]) {
    engine::GameObject& effect =
        world().instantiate(*Particle[0], p->transform().position(), engine::Quat::identity());
    world().destroy(effect, 5.0);
  }
  world().destroy(*p);
  payOut();
}

void Magnet::payOut() {
  std::erase_if(bankedMoney_, [](const engine::ObjectRef& r) { return !r; });
  int fresh = 0;
  // A pickup found in the frame of this landing was listed but not sent yet (it flies from
  // the next frame on, and a banked pickup is never sent again): being paid for now, it
  // still has to fly to the player and go, or it would lie on the floor for good, paid and
  // out of every walk's reach.
  std::vector<engine::ObjectRef> unsent;
  for (const engine::ObjectRef& ref : uangInStack) {
    engine::GameObject* p = ref.get();
    if (!p || isBanked(*p)) continue;
    bankedMoney_.push_back(ref);
    ++fresh;
    if (!engine::tween::isTweening(*p)) unsent.push_back(ref);
  }
  if (!unsent.empty()) sendBanked(unsent);
  const int received = kCoinsPerPickup * fresh;
  const int balance =
      money::saturatingAdd(money::storedBalance(keys::PlayerMoneyFallback), received);
  engine::Prefs::setInt(keys::PlayerMoney, balance);
  engine::log::info("Player received " + engine::text::fromInt(received) +
                    " money. Total money: " + engine::text::fromInt(balance));
  uangInStack.clear();
}

void Magnet::sendBanked(const std::vector<engine::ObjectRef>& pickups) {
  const engine::Vec3 base = player->transform().position();
  const engine::Ref<Magnet> self(this);
  for (const engine::ObjectRef& pickup : pickups)
    if (engine::GameObject* p = pickup.get())
      engine::tween::moveTo(*p, base, pickupSpeed).onComplete([self, pickup] {
        if (Magnet* m = self.get()) m->moneyArrived(pickup);
      });
}

bool Magnet::isBanked(const engine::GameObject& pickup) const { return contains(bankedMoney_, &pickup); }

bool Magnet::ItemsHaveMatchingTag(const std::vector<engine::ObjectRef>& items,
                                  const std::string& requiredTag) {
  return std::all_of(items.begin(), items.end(), [&](const engine::ObjectRef& r) {
    return r && r->compareTag(requiredTag);
  });
}

void Magnet::onCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject) touch(*collision.gameObject);
}

void Magnet::onTriggerEnter(engine::Collider& other) {
  // Only a table's own trigger counts; the player's capsule entering a slot volume is not
  // walking into the table.
  if (other.isTrigger) touch(other.gameObject());
}

void Magnet::touch(engine::GameObject& other) {
  if (!other.compareTag(tableTag)) return;
  Table* table = other.getComponent<Table>();
  if (!table) return;
  currentTable = table;
  if (table->storedItems.size() < table->posisiItem.size()) {
    engine::log::info("Player is near the table.");
    PlaceItemsOnTable();
  }
}

void Magnet::PlaceItemsOnTable() {
  if (Table* table = currentTable.get()) {
    const std::vector<engine::ObjectRef> s = itemsInStack;
    const size_t n = std::min(s.size(), table->posisiItem.size());
    if (n < 1 || !ItemsHaveMatchingTag(s, table->requiredItemTag)) {
      ArrangeItemsInStack();
    } else {
      const size_t f = static_cast<size_t>(table->GetAvailablePositionCount(*table));
      const size_t count = std::min(n, f);
      std::vector<engine::ObjectRef> placed(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(count));
      sisaItems.assign(s.begin() + static_cast<std::ptrdiff_t>(count), s.end());
      table->PlaceItemsOnTable(placed);
      // The placed goods get no stack flight here: the table's flight into the slot is the
      // one that decides where they end.
      for (const engine::ObjectRef& ref : placed) {
        if (engine::GameObject* g = ref.get()) {
          g->setParent(nullptr);
          g->setTag(UNTAGGED_TAG);
        }
      }
      isPlacingItemsOnTable = false;
      std::erase_if(itemsInStack, [&](const engine::ObjectRef& r) { return contains(placed, r.get()); });
      ArrangeItemsInStack();
      engine::log::info("Placed items on the table.");
    }
  }
  sisaItems.clear();
  ArrangeItemsInStack();
}

void Magnet::UpdateHapusItemButton() {
  engine::ui::Button* button = hapusItem.get();
  if (!button) return;
  if (itemsInStack.empty()) {
    button->gameObject().setActive(false);
    return;
  }
  if (!listenerAdded_) bindButton();
  button->gameObject().setActive(true);
}

void Magnet::HapusIsiSlack() {
  for (const engine::ObjectRef& ref : itemsInStack)
    if (engine::GameObject* g = ref.get()) world().destroy(*g);
  itemsInStack.clear();
  engine::log::info("Menghapus isi stack...");
  UpdateHapusItemButton();
  unbindButton();
}

void Magnet::bindButton() {
  engine::ui::Button* button = hapusItem.get();
  if (!button) return;
  engine::Ref<Magnet> self(this);
  listenerId_ = button->addListener([self] {
    if (Magnet* m = self.get()) m->HapusIsiSlack();
  });
  listenerAdded_ = true;
}

void Magnet::unbindButton() {
  if (engine::ui::Button* button = hapusItem.get(); button && listenerAdded_)
    button->removeListener(listenerId_);
  listenerAdded_ = false;
}

}  // namespace game

RODADUA_COMPONENT(game::Magnet, "Magnet") {
  f.field("jumlahDibawa", c.jumlahDibawa);
  f.field("itemTags", c.itemTags);
  f.field("moneyTags", c.moneyTags);
  f.field("tableTag", c.tableTag);
  f.field("player", c.player);
  f.field("reachPoint", c.reachPoint);
  f.field("fullHint", c.fullHint);
  f.field("pickupRadius", c.pickupRadius);
  f.field("pickupSpeed", c.pickupSpeed);
  f.field("verticalOffset", c.verticalOffset);
  f.field("isPlacingItemsOnTable", c.isPlacingItemsOnTable);
  f.field("isServiceMotor", c.isServiceMotor);
  f.field("Particle", c.Particle);
  f.field("hapusItem", c.hapusItem);
  f.operation("HapusIsiSlack", &game::Magnet::HapusIsiSlack);
}
