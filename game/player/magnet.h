#pragma once
// The carry stack: the player's hands. Pulls nearby goods of one kind into a stack that
// hovers above the player, lays the stack out on a matching table when the player walks
// into it, collects and banks money pickups, and drives the delete-stack button.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/core/keys.h"
#include "game/shopfloor/table.h"

namespace game {

class Magnet : public engine::Behaviour<Magnet> {
 public:
  // The tag of the special workshop good, which rides alone whatever the capacity.
  static constexpr const char* kSpecialTag = "ItemBengkel";
  // The tag goods get once they lie on a table.
  static constexpr const char* UNTAGGED_TAG = "Untagged";
  // Worth of one money pickup when banked.
  static constexpr int kCoinsPerPickup = 4;
  // Money within this distance of the player is collected (independent of pickupRadius).
  static constexpr float kMoneyPickupDistance = 1.0f;
  // How long the hands-full hint shows once a good is refused for want of room.
  static constexpr double kFullHintSeconds = 1.5;

  // Carry capacity while the carry skill was never bought: the skill panel's first level, so
  // what the panel shows is what the player can carry.
  static constexpr int kNewSaveCapacity = keys::BawaItemSkillFallback;

  // Carry capacity; overwritten every frame from the saved carry skill.
  int jumlahDibawa = 1;
  // Tags of the goods that can be picked up, in scan order.
  std::vector<std::string> itemTags;
  // Tag of money pickups.
  std::string moneyTags;
  // Tag of shop tables.
  std::string tableTag = "Meja";
  // Anchor of the stack: where the carried goods ride (above the head in the workshop).
  engine::ObjectRef player;
  // Where pickup distances are measured from when the stack rides away from the body
  // (above the head): the player's feet, say. None measures from `player`.
  engine::ObjectRef reachPoint;
  // Shown for kFullHintSeconds when a good within reach is refused because the hands are
  // full ("Tangan penuh"); hidden otherwise. Optional.
  engine::ObjectRef fullHint;
  // Goods within this distance of the player are pulled in.
  float pickupRadius = 3;
  // Duration in seconds of every stack and money flight.
  float pickupSpeed = 2;
  // Vertical spacing between stacked objects.
  float verticalOffset = 0.5f;
  // While true the per-frame step neither arranges, picks up nor collects money.
  bool isPlacingItemsOnTable = false;
  // One-shot signal from a service bay: the next frame lets go of the stack.
  bool isServiceMotor = false;
  // Carried goods, bottom first; the last is the top of the stack.
  std::vector<engine::ObjectRef> itemsInStack;
  // Goods left over during one placement; empty between placements.
  std::vector<engine::ObjectRef> sisaItems;
  // Money pickups collected and flying to the player.
  std::vector<engine::ObjectRef> uangInStack;
  // The table touched last.
  engine::Ref<Table> currentTable;
  // Effect templates: 0 money banked, 1 money dropped.
  std::vector<engine::ObjectRef> Particle;
  // The delete-stack button.
  engine::Ref<engine::ui::Button> hapusItem;
  // The live carry stack.
  static engine::Ref<Magnet> instance;

  // Resets the capacity, claims `instance`, binds the delete-stack button.
  void start() override;
  // Arranges, reads the capacity, picks goods up and collects money.
  void update() override;
  // Walking into a table hands the stack over.
  void onCollisionEnter(const engine::Collision& collision) override;
  void onTriggerEnter(engine::Collider& other) override;

  // Sends every carried good to its place in the stack.
  void ArrangeItemsInStack();
  // Lays the stack out on `currentTable`.
  void PlaceItemsOnTable();
  // Collects money pickups near the player.
  void HandleMoneyItems();
  // Sends every collected money pickup to the player; the argument is unused.
  void UangArrangeToPlayer(engine::GameObject* item);
  // True when every element is present and carries `requiredTag` (empty gives true).
  static bool ItemsHaveMatchingTag(const std::vector<engine::ObjectRef>& items,
                                   const std::string& requiredTag);
  // Shows the delete-stack button while goods are carried, hides it otherwise.
  void UpdateHapusItemButton();
  // Throws the whole stack away; bound to the delete-stack button.
  void HapusIsiSlack();

  // The live goods in the stack.
  int carriedCount() const;
  // How many goods of the carried kind the stack takes: the carry skill's capacity, one
  // for the special workshop good (which rides alone).
  int capacityOfStack() const;
  // The tag of the goods now carried; empty while the stack is empty.
  const std::string& pickedItemTag() const { return pickedItemTag_; }
  // The point pickup distances are measured from this frame.
  engine::Vec3 reachOrigin() const;

 private:
  // Walking into an object: hands the stack to it when it is a table with room.
  void touch(engine::GameObject& other);
  // The arrival of one money pickup: effect, removal, pay-out.
  void moneyArrived(const engine::ObjectRef& pickup);
  // Banks the listed pickups that were not banked before.
  void payOut();
  bool isBanked(const engine::GameObject& pickup) const;
  // Sends banked pickups that never flew to the player; their landing only removes them.
  void sendBanked(const std::vector<engine::ObjectRef>& pickups);
  // Riding on the stack's anchor (carried, or let go of by a service bay), or within
  // pickupRadius of the hands (`origin`).
  bool inReach(const engine::GameObject& good, engine::Vec3 origin) const;
  // A good of `tag` within reach that the stack does not hold yet.
  bool uncarriedInReach(const std::string& tag, engine::Vec3 origin) const;
  // Shows the hands-full hint when a refusal starts, hides it once its time is up.
  void updateFullHint(bool refusedNow);
  void bindButton();
  void unbindButton();

  std::string pickedItemTag_;
  bool listenerAdded_ = false;
  int listenerId_ = 0;
  int itemsPickedUpCount_ = 0;
  // A missing `player` has been reported.
  bool anchorReported_ = false;
  // Pickups already paid for: a pickup still flying after its batch was banked is not
  // listed (and paid) again.
  std::vector<engine::ObjectRef> bankedMoney_;
  // A good was refused for room in the last frame (the hint shows when refusals start).
  bool refusedLastFrame_ = false;
  // Scaled time at which the shown hint goes away.
  double hintUntil_ = 0;
};

}  // namespace game
