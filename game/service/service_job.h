#pragma once
// What every service customer does, whatever the job: drive to a free service stand, show
// the part it needs, take that part off the top of the player's carry stack, count ten
// seconds down, show the new part, and five seconds later drop ten money pickups and vanish.
// The tyre, exhaust and oil jobs (ServiceMotorBan, ServiceKnalpot, ServiceOli) fill in the
// part they ask for and the few places where they differ.
#include <optional>
#include <string>
#include <vector>

#include "game/core/sounds.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/ui/graphic.h"
#include "game/player/magnet.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace engine::scene {
class Fields;
}

namespace game {

class ServiceJob : public engine::Component {
 public:
  // Seconds from an accepted part to the completed job.
  static constexpr float kJobSeconds = 10.0f;
  // Seconds from completion to payment and departure.
  static constexpr float kDepartureDelay = 5.0f;
  // Money pickups one job pays.
  static constexpr int kPayoutPickups = 10;
  // A payment lies as a small round pile: pickup i sits kPileSpacing * sqrt(i) metres out
  // from the bike's position, each a golden angle on from the one before (so they spread
  // evenly and never on one spot), and kPileRise higher than the one before, so the pile
  // heaps up toward its edge without two coins sharing a height. No pickup lies further
  // out than kPileRadius, whatever the amount.
  static constexpr float kPileSpacing = 0.16f;
  static constexpr float kPileRadius = 0.5f;
  static constexpr float kPileRise = 0.012f;
  // Seconds an effect copy lives.
  static constexpr double kEffectLifetime = 5.0;
  // Game-manager sound played on departure.
  static constexpr int kDepartureSound = sound::kSuccess;

  // Shows the required part's name.
  engine::Ref<engine::ui::Text> namaBanText;
  // Shows the required part's picture.
  engine::Ref<engine::ui::Image> gambarBanImage;
  // The player's carry stack, looked up at start-up.
  engine::Ref<Magnet> MagnetPlayer;
  // Countdown and completion text; hidden until a job starts.
  engine::Ref<engine::ui::Text> Timer;
  // The bike's navigation agent; set to the bike's own during start-up.
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  // Bike objects: 0 shown and 1 hidden on parking; some hidden when the job completes.
  std::vector<engine::ObjectRef> ListGameObjek;
  // Effect templates: 0 when the player bumps the bike, 1 at completion and departure.
  std::vector<engine::ObjectRef> Particle;
  // The money pickup template the payment drops.
  engine::ObjectRef moneyPrefab;

  // Start-up: picks a free stand, hides the timer, draws the part, finds the carry stack.
  void awake() override;
  // The countdown on `Timer`.
  void update() override;
  // Parking on a stand; the player walking up to the bike.
  void onTriggerEnter(engine::Collider& other) override;
  // The player walking away.
  void onTriggerExit(engine::Collider& other) override;
  // The player bumping into the bike.
  void onCollisionEnter(const engine::Collision& collision) override;

  // Sends the bike to a stand (error when there is none).
  void SetDestinationToPaddock(engine::GameObject* paddock);
  // Tries to start the job with the good on top of the carry stack.
  void ServiceMotor();
  // Completes the job: new part shown, stand freed, departure in 5 s.
  void ReplaceTires();
  // Drops `amount` money pickups in a small pile at the bike, each with an effect.
  void DropMoney(int amount);
  // Where pickup `index` of a payment of `amount` lies, from the pile's centre.
  static engine::Vec3 pileOffset(int index, int amount);

  // Job seconds left as shown on `Timer` (starts at 10 from creation).
  float countdown() const { return countdownTime; }
  // The stand chosen at start-up, if any.
  engine::GameObject* chosenPaddock() const { return randomPaddock.get(); }
  // Registers the designer fields every member shares.
  static void describeShared(engine::scene::Fields& f, ServiceJob& c);

 protected:
  ServiceJob() = default;
  ServiceJob(const ServiceJob&) = default;

  // The log lines that name the member's part.
  struct Texts {
    const char* emptyList;          // error: no part listed
    const char* missingPart;        // nothing is required
    const char* refused;            // the top good is not the part
    const char* wrongAtCompletion;  // the part offered last is not the one required
  };
  // The member's own texts.
  virtual const Texts& texts() const = 0;
  // Start-up step: draws the required part from the list and shows it.
  virtual void chooseRequiredPart() = 0;
  // A part is required.
  virtual bool hasRequiredPart() const = 0;
  // The required part's number.
  virtual int requiredNumber() const = 0;
  // The part number offered last.
  virtual const std::string& offeredNumber() const = 0;
  // The member's match: checks the top good and takes it when it is the part.
  virtual bool offerTopGood() = 0;
  // Shows the new parts on the bike at completion.
  virtual void showNewParts() = 0;
  // `ListGameObjek` elements hidden at completion, in order.
  virtual std::vector<int> hiddenAtCompletion() const = 0;
  // True when the member refuses any contact once a job was accepted.
  virtual bool refusesNewJob() const { return false; }
  // A part was accepted.
  virtual void jobAccepted() {}

  // The shared match: records the top good's number in `offered` and takes the good when
  // that number is `wanted`. An empty stack warns only when asked.
  template <class Good>
  bool takeTopGood(std::string Good::*number, int wanted, std::string& offered, bool warnWhenEmpty);
  // One record of `list` at random; none for an empty list.
  template <class Record>
  std::optional<Record> drawFrom(const std::vector<Record>& list) {
    if (list.empty()) return std::nullopt;
    return list[static_cast<size_t>(world().random().range(0, static_cast<int>(list.size())))];
  }

 private:
  // Runs ReplaceTires once the job time has passed.
  engine::Routine completeLater();
  // Pays and removes the bike after the departure delay.
  engine::Routine departLater();
  // A copy of an effect template at the bike, cleared away after 5 s.
  void spawnEffect(const engine::ObjectRef& effect);
  // Sets the flag on the player's carry stack, or says why it cannot.
  void setServiceFlag(engine::GameObject& player, bool on);
  engine::NavMeshAgent* agent();

  float countdownTime = kJobSeconds;
  engine::ObjectRef randomPaddock;
};

template <class Good>
bool ServiceJob::takeTopGood(std::string Good::*number, int wanted, std::string& offered,
                             bool warnWhenEmpty) {
  Magnet* magnet = MagnetPlayer.get();
  if (!magnet || magnet->itemsInStack.empty()) {
    if (warnWhenEmpty) engine::log::warning("MagnetPlayer atau itemsInStack null atau kosong.");
    return false;
  }
  // Only the top of the stack counts; goods below it are never looked at.
  engine::GameObject* top = magnet->itemsInStack.back().get();
  if (!top) return false;
  Good* good = top->getComponent<Good>();
  if (!good) return false;
  offered = good->*number;
  if (offered != engine::text::fromInt(wanted)) return false;
  world().destroy(*top);
  magnet->itemsInStack.pop_back();
  engine::log::info("ItemsInStack setelah dihapus: " +
                    engine::text::fromInt(static_cast<long long>(magnet->itemsInStack.size())));
  return true;
}

}  // namespace game
