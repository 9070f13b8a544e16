/*
 * Answers the autoplay player's questions by searching the scene afresh on each call, so no list
 * or count is kept here between calls. Tables, restock points, shoppers and bikes come from the
 * world, while the carry stack and the shop's open state come from the Magnet and GameManagers
 * singletons, either of which may be absent. Goods and money already in the carry stack are
 * subtracted from what lies about. For bikes, the kind of job is matched to a restock template to
 * get a goods tag, the same key that the table, restock and capacity lookups take.
 */
#include "app/autoplay/shop_view.h"

#include <algorithm>

#include "app/autoplay/walker.h"
#include "engine/ui/button.h"
#include "engine/core/text.h"
#include "engine/ui/graphic.h"
#include "game/core/game_managers.h"
#include "game/player/magnet.h"
#include "game/service/service_job.h"
#include "game/service/service_knalpot.h"
#include "game/service/service_motor_ban.h"
#include "game/service/service_oli.h"
#include "game/shopfloor/item.h"
#include "game/shopfloor/table.h"
#include "game/shopfloor/table_spawn.h"
#include "game/shoppers/customer_ai.h"

namespace app {

namespace {
// The special workshop good rides alone, whatever the carry skill.
constexpr const char* kSpecialGoods = "ItemBengkel";
// A bike this close to its stand has parked on it.
constexpr float kParked = 0.8f;
// Shoppers this close to the cashier spot are queueing for it.
constexpr float kQueueReach = 3.0f;
// The player stands this far toward the counter desk from the zone's middle, so the
// shoppers' own spot in the middle stays free.
constexpr float kCounterOffset = 1.3f;

// Compares resolved objects, so a null g would match an entry whose reference resolves to null;
// callers pass an object they have already checked or used.
bool contains(const std::vector<engine::ObjectRef>& list, const engine::GameObject* g) {
  return std::any_of(list.begin(), list.end(), [g](const engine::ObjectRef& r) { return r.get() == g; });
}
}  // namespace

// The tag lookup can still find a player when there is no Magnet, so a non-null result does not
// promise that magnet() is non-null too.
engine::GameObject* ShopView::player() const {
  if (game::Magnet* m = magnet()) return &m->gameObject();
  return world_.findWithTag("Player");
}

game::Magnet* ShopView::magnet() const { return game::Magnet::instance.get(); }

int ShopView::capacityFor(const std::string& tag) const {
  // Tested before the stack is looked up, so the answer is 1 even with no Magnet or with
  // jumlahDibawa at 0.
  if (tag == kSpecialGoods) return 1;
  const game::Magnet* m = magnet();
  return m ? m->jumlahDibawa : 0;
}

std::vector<game::Table*> ShopView::tablesWithRoom(const std::string& tag) const {
  std::vector<game::Table*> out;
  for (game::Table* t : tablesWithRoom())
    if (t->requiredItemTag == tag) out.push_back(t);
  return out;
}

std::vector<game::Table*> ShopView::tablesWithRoom() const {
  std::vector<game::Table*> out;
  for (game::Table* t : world_.findComponents<game::Table>())
    if (t->GetAvailablePositionCount(*t) > 0) out.push_back(t);
  return out;
}

// An empty tag would match the points without a live template, since goodsTagOf gives those an
// empty tag as well.
std::vector<game::TableSpawn*> ShopView::restocksOf(const std::string& tag) const {
  std::vector<game::TableSpawn*> out;
  for (game::TableSpawn* p : world_.findComponents<game::TableSpawn>())
    if (goodsTagOf(*p) == tag) out.push_back(p);
  return out;
}

// The first template that still resolves speaks for the whole point; the tags of later ones are
// not looked at.
std::string ShopView::goodsTagOf(const game::TableSpawn& point) {
  for (const engine::ObjectRef& prefab : point.itemPrefabs)
    if (const engine::GameObject* t = prefab.get()) return t->tag();
  return {};
}

// Starts from the goods the point has stored and drops those no longer lying there. With five
// stored, one being removed, one on a table and one in the stack, the result is 2.
int ShopView::goodsReady(const game::TableSpawn& point) const {
  const game::Magnet* m = magnet();
  int n = 0;
  for (const engine::ObjectRef& ref : point.storedItems()) {
    const engine::GameObject* g = ref.get();
    if (!g || g->removalRequested() || !g->activeInHierarchy()) continue;
    // Goods on a table lose their tag; carried ones are in the stack.
    if (g->tag() != goodsTagOf(point)) continue;
    if (m && contains(m->itemsInStack, g)) continue;
    ++n;
  }
  return n;
}

std::vector<engine::GameObject*> ShopView::moneyOnFloor() const {
  std::vector<engine::GameObject*> out;
  const game::Magnet* m = magnet();
  if (!m || m->moneyTags.empty()) return out;
  for (engine::GameObject* g : world_.findAllWithTag(m->moneyTags))
    if (!g->removalRequested() && !contains(m->uangInStack, g)) out.push_back(g);
  return out;
}

int ShopView::shoppersAtCounter() const {
  const engine::GameObject* spot = world_.findWithTag("Cashier");
  int n = 0;
  for (game::CustomerAI* c : world_.findComponents<game::CustomerAI>()) {
    if (c->gameObject().removalRequested()) continue;
    // Without a Cashier object only the isInQueue flag counts. The bound is exclusive: an
    // unflagged shopper at 2.9 counts, one at 3.0 does not.
    const bool near = spot && Walker::flatDistance(c->transform().position(), spot->transform().position()) < kQueueReach;
    if (c->isInQueue || near) ++n;
  }
  return n;
}

engine::Vec3 ShopView::counterSpot() const {
  const engine::GameObject* zone = world_.findWithTag("KASIR");
  if (!zone) zone = world_.findWithTag("Cashier");
  if (!zone) return {};
  // The step follows the zone's own right axis, so it turns with the zone: at x = 10 with right
  // pointing along +x, the spot is at x = 8.7.
  return zone->transform().position() - zone->transform().right() * kCounterOffset;
}

// The null pointers passed to the lambda are never dereferenced; only their type matters, as it
// selects the component to look for. The first matching template wins. A new kind of job needs a
// branch here, in requiredNumber and in partNumberOf.
std::string ShopView::partTag(const game::ServiceJob& job) const {
  // The bike names its part by number; the goods that carry that kind of number are the
  // ones a restock point makes from a template with the matching part component.
  auto makes = [&](auto* sample) {
    using Part = std::remove_pointer_t<decltype(sample)>;
    for (game::TableSpawn* p : world_.findComponents<game::TableSpawn>())
      for (const engine::ObjectRef& prefab : p->itemPrefabs)
        if (const engine::GameObject* t = prefab.get(); t && t->getComponent<Part>()) return t->tag();
    return std::string();
  };
  if (dynamic_cast<const game::ServiceMotorBan*>(&job)) return makes(static_cast<game::Item*>(nullptr));
  if (dynamic_cast<const game::ServiceKnalpot*>(&job)) return makes(static_cast<game::ItemKnalpot*>(nullptr));
  if (dynamic_cast<const game::ServiceOli*>(&job)) return makes(static_cast<game::itemOli*>(nullptr));
  return {};
}

std::vector<WaitingBike> ShopView::waitingBikes() const {
  std::vector<WaitingBike> out;
  for (game::ServiceJob* job : world_.findComponents<game::ServiceJob>()) {
    engine::GameObject& bike = job->gameObject();
    const engine::GameObject* stand = job->chosenPaddock();
    if (bike.removalRequested() || !stand) continue;
    // A stand can be chosen while the bike is still away from it, so having one is not enough; the
    // distance decides.
    if (Walker::flatDistance(bike.transform().position(), stand->transform().position()) > kParked) continue;
    // The timer shows from the moment a part is accepted.
    if (const engine::ui::Text* timer = job->Timer.get(); timer && timer->gameObject().activeSelf()) continue;
    // Bikes with an empty goods tag or part number are listed too, so the caller has to check both
    // before fetching anything.
    out.push_back({&bike, partTag(*job), requiredNumber(*job)});
  }
  return out;
}

// The number is turned into text so it can be compared with what partNumberOf reads off a good: an
// IDban of 3 becomes "3".
std::string ShopView::requiredNumber(const game::ServiceJob& job) {
  if (auto* tyre = dynamic_cast<const game::ServiceMotorBan*>(&job))
    return tyre->banYangDiperlukan ? engine::text::fromInt(tyre->banYangDiperlukan->IDban) : std::string();
  if (auto* exhaust = dynamic_cast<const game::ServiceKnalpot*>(&job))
    return exhaust->knalpotYangDiperlukan ? engine::text::fromInt(exhaust->knalpotYangDiperlukan->IDKnalpot)
                                          : std::string();
  if (auto* oil = dynamic_cast<const game::ServiceOli*>(&job))
    return oil->oliiiiYangDiperlukan ? engine::text::fromInt(oil->oliiiiYangDiperlukan->IDOliiii) : std::string();
  return {};
}

std::string ShopView::partNumberOf(const engine::GameObject& good) {
  if (const game::Item* tyre = good.getComponent<game::Item>()) return tyre->ID_BAN;
  if (const game::ItemKnalpot* exhaust = good.getComponent<game::ItemKnalpot>()) return exhaust->ID_KNALPOT;
  if (const game::itemOli* oil = good.getComponent<game::itemOli>()) return oil->ID_OLI;
  return {};
}

// The back of the list is the top of the stack. If that entry no longer resolves the result is
// empty; the good below it is not tried.
std::string ShopView::topPartNumber() const {
  const game::Magnet* m = magnet();
  if (!m || m->itemsInStack.empty()) return {};
  const engine::GameObject* top = m->itemsInStack.back().get();
  return top ? partNumberOf(*top) : std::string();
}

// Only the first entry of btnStatusToko is considered. Null also covers a shop that is already
// open, so it does not by itself mean that the button is missing.
engine::GameObject* ShopView::openButton() const {
  const game::GameManagers* manager = game::GameManagers::instance.get();
  if (!manager || manager->isShopOpen || manager->btnStatusToko.empty()) return nullptr;
  engine::GameObject* button = manager->btnStatusToko[0].get();
  if (!button || !button->activeInHierarchy() || !button->getComponent<engine::ui::Button>()) return nullptr;
  return button;
}

}  // namespace app
