/*
 * Takes one customer bike through its visit, with the derived job supplying the part-specific
 * steps. Start-up reserves a stand, sends the bike there and draws the part. Contact with the
 * player tries the top good of the carry stack; a match starts a timed routine that completes the
 * job, frees the stand and starts a second routine, which pays and destroys the bike. Two clocks
 * run side by side: countdownTime only feeds the display, while the routine's own wait decides
 * when the job completes.
 */
#include "game/service/service_job.h"

#include <algorithm>
#include <cmath>

#include "engine/media/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/fields.h"
#include "game/core/game_managers.h"
#include "game/service/paddock.h"

namespace game {

namespace {
constexpr const char* kDoneText = "Service Selesai !";
constexpr const char* kFinishedText = "Service Sudah Beres!";
}  // namespace

// Start-up calls SetDestinationToPaddock before it fills navMeshAgent, so the lookup on the bike
// itself covers that first call when the scene set no agent.
engine::NavMeshAgent* ServiceJob::agent() {
  if (engine::NavMeshAgent* a = navMeshAgent.get()) return a;
  return gameObject().getComponent<engine::NavMeshAgent>();
}

void ServiceJob::awake() {
  // The effects are templates here; a copy is started when it is spawned.
  for (size_t i = 0; i < Particle.size() && i < 2; ++i)
    if (engine::GameObject* effect = Particle[i].get())
      if (auto* ps = effect->getComponent<engine::media::ParticleSystem>()) ps->stop();

  std::vector<Paddock*> free;
  for (engine::GameObject* stand : world().findAllWithTag("Paddock")) {
    Paddock* p = stand->getComponent<Paddock>();
    if (p && p->isFree()) free.push_back(p);
  }
  // Without a free stand the bike still draws its part and looks for the player, but randomPaddock
  // stays empty, so onTriggerEnter accepts no stand as its own.
  if (free.empty()) {
    engine::log::error("Tidak ada titik tujuan motor yang valid.");
  } else {
    // The chosen stand is held for this bike at once, so a customer spawned while this one is
    // still on its way never picks the same stand.
    Paddock& stand = *free[static_cast<size_t>(world().random().range(0, static_cast<int>(free.size())))];
    stand.reserve(gameObject());
    randomPaddock = stand.gameObject();
    SetDestinationToPaddock(&stand.gameObject());
  }

  if (engine::ui::Text* timer = Timer.get()) timer->gameObject().setActive(false);
  navMeshAgent = gameObject().getComponent<engine::NavMeshAgent>();
  chooseRequiredPart();

  // Looked up last: a missing player ends start-up here, with the stand and the part already
  // chosen.
  engine::GameObject* player = world().findWithTag("Player");
  if (!player) {
    engine::log::error("Objek player tidak ditemukan!");
    return;
  }
  MagnetPlayer = player->getComponent<Magnet>();
  if (!MagnetPlayer) engine::log::error("Komponen Magnet tidak ditemukan pada objek player!");
}

void ServiceJob::SetDestinationToPaddock(engine::GameObject* paddock) {
  if (!paddock) {
    engine::log::error("Paddock tidak valid.");
    return;
  }
  engine::NavMeshAgent* a = agent();
  if (!a) throw engine::Failure("the bike '" + gameObject().path() + "' has no NavMeshAgent");
  const engine::Vec3 target = paddock->transform().position();
  a->SetDestination(target);
  // The agent carries the bike but never turns it.
  a->updateRotation = false;
  engine::Vec3 direction = (target - transform().position()).normalized();
  direction.y = 0;
  // Zero when the stand is straight above or below the bike, or at the same point; there is then
  // no heading to turn to.
  if (direction.sqrLength() > 0) {
    // One turn of at most the frame time in degrees: in effect the bike keeps its heading.
    const engine::Quat towards = engine::Quat::lookRotation(direction);
    transform().setRotation(
        engine::Quat::rotateTowards(transform().rotation(), towards, world().time().deltaTime));
  }
}

void ServiceJob::update() {
  // Once the countdown has crossed zero the method stops here, so the done text is written in that
  // one frame and text set on the timer afterwards stays.
  if (countdownTime <= 0) return;
  countdownTime -= world().time().deltaTime;
  engine::ui::Text* timer = Timer.get();
  if (!timer) return;
  // Shown to the nearest whole second: 9.6 reads 10, and 0.4 reads 0 shortly before the done text.
  if (countdownTime > 0)
    timer->text = engine::text::fromInt(static_cast<long long>(std::nearbyint(countdownTime)));
  else
    timer->text = kDoneText;
}

void ServiceJob::setServiceFlag(engine::GameObject& player, bool on) {
  Magnet* magnet = player.getComponent<Magnet>();
  if (!magnet) {
    engine::log::error("Komponen Magnet tidak ditemukan pada objek player!");
    return;
  }
  magnet->isServiceMotor = on;
}

void ServiceJob::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (object.compareTag("Paddock")) {
    // Only its own stand is where the bike parks; the stands it passes on the way are not.
    if (&object != randomPaddock.get()) return;
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) body->isKinematic = true;
    engine::at(ListGameObjek, 0)->setActive(true);
    engine::at(ListGameObjek, 1)->setActive(false);
  } else if (object.compareTag("Player")) {
    setServiceFlag(object, true);
    ServiceMotor();
  }
}

void ServiceJob::onTriggerExit(engine::Collider& other) {
  if (other.gameObject().compareTag("Player")) setServiceFlag(other.gameObject(), false);
}

void ServiceJob::onCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag("Player")) return;
  MagnetPlayer->isServiceMotor = true;
  ServiceMotor();
  // Played on every bump by the player, whether or not ServiceMotor took a good.
  if (!Particle.empty()) spawnEffect(Particle[0]);
}

void ServiceJob::ServiceMotor() {
  engine::log::info("Servicing motor...");
  // Both tests come before offerTopGood because a successful offer uses up the good, which must
  // not happen when no job can start.
  if (!hasRequiredPart() || refusesNewJob()) {
    engine::log::info(texts().missingPart);
    return;
  }
  if (!offerTopGood()) {
    engine::log::info(texts().refused);
    return;
  }
  jobAccepted();
  if (engine::ui::Text* timer = Timer.get()) timer->gameObject().setActive(true);
  // The countdown has been running since the bike was created, so it is set back to the full time
  // here, matching the wait in completeLater.
  countdownTime = kJobSeconds;
  startRoutine(completeLater());
}

engine::Routine ServiceJob::completeLater() {
  co_await engine::wait(kJobSeconds);
  ReplaceTires();
}

void ServiceJob::ReplaceTires() {
  engine::log::info("Replacing tires...");
  if (!hasRequiredPart()) {
    engine::log::error(texts().missingPart);
    return;
  }
  // The number offered last counts, not the one accepted. takeTopGood records a good's number
  // before comparing it, so in a member that uses it, a 7 offered during the countdown for a
  // required 4 makes this method return here.
  if (offeredNumber() != engine::text::fromInt(requiredNumber())) {
    engine::log::info(texts().wrongAtCompletion);
    return;
  }
  showNewParts();
  if (Particle.size() > 1) spawnEffect(Particle[1]);
  if (engine::ui::Text* timer = Timer.get()) {
    timer->gameObject().setActive(true);
    timer->text = kFinishedText;
  }
  // The player may still be in contact with the bike, so the flag is cleared without waiting for
  // onTriggerExit.
  if (Magnet* magnet = MagnetPlayer.get()) magnet->isServiceMotor = false;
  for (int index : hiddenAtCompletion()) engine::at(ListGameObjek, index)->setActive(false);
  engine::log::info("Motor serviced successfully!");
  // The stand is free for the next customer although this bike still stands on it.
  if (engine::GameObject* stand = randomPaddock.get())
    if (Paddock* p = stand->getComponent<Paddock>()) p->release(gameObject());
  startRoutine(departLater());
}

engine::Routine ServiceJob::departLater() {
  co_await engine::wait(kDepartureDelay);
  if (Particle.size() > 1) spawnEffect(Particle[1]);
  if (GameManagers* manager = GameManagers::instance.get()) manager->PlayAudio(kDepartureSound);
  // Must come before the destroy: the drop reads the bike's position and its money template.
  DropMoney(kPayoutPickups);
  world().destroy(gameObject());
}

engine::Vec3 ServiceJob::pileOffset(int index, int amount) {
  // The golden angle, pi * (3 - sqrt 5): the sunflower's step, which never lines two
  // pickups up along one ray.
  constexpr float kGoldenAngle = 2.39996323f;
  // A larger payment packs closer, so its outermost pickup still lies within the radius
  // (a coin's centre stays inside it by a little).
  const float outermost = std::sqrt(static_cast<float>(std::max(amount - 1, 1)));
  // For 10 pickups the outermost is sqrt(9) = 3 and 0.48 / 3 = 0.16, just the normal spacing; for
  // 26 it is 5 and the spacing shrinks to 0.096. The max above keeps the divisor at 1 for a single
  // pickup.
  const float spacing = std::min(kPileSpacing, (kPileRadius - 0.02f) / outermost);
  const float i = static_cast<float>(index);
  const float r = spacing * std::sqrt(i);
  const float a = i * kGoldenAngle;
  // Pickup 0 lies at the centre; pickup 9 of 10 lies 0.48 m out and 0.108 m up. Only the radius is
  // capped, so the height keeps growing with the index.
  return {r * std::cos(a), i * kPileRise, r * std::sin(a)};
}

void ServiceJob::DropMoney(int amount) {
  engine::GameObject* money = moneyPrefab.get();
  if (!money) {
    engine::log::error("ServiceJob: '" + gameObject().path() + "' has no moneyPrefab; its payment is not dropped.");
    return;
  }
  const engine::Vec3 at = transform().position();
  const engine::Quat rotation = money->transform().rotation();
  for (int i = 0; i < amount; ++i) {
    // These effects come from the Magnet's own list, not the bike's, and appear at the bike's
    // position rather than at the pickup.
    if (Magnet* magnet = Magnet::instance.get(); magnet && magnet->Particle.size() > 1)
      spawnEffect(magnet->Particle[1]);
    world().instantiate(*money, at + pileOffset(i, amount), rotation);
  }
}

void ServiceJob::spawnEffect(const engine::ObjectRef& effect) {
  engine::GameObject* original = effect.get();
  if (!original) return;
  engine::GameObject& copy = world().instantiate(*original, transform().position(), engine::Quat::identity());
  // Only the copy is scheduled for removal, so the template can serve the next effect.
  world().destroy(copy, kEffectLifetime);
}

// MagnetPlayer is left out because start-up finds it through the player.
void ServiceJob::describeShared(engine::scene::Fields& f, ServiceJob& c) {
  f.field("namaBanText", c.namaBanText);
  f.field("gambarBanImage", c.gambarBanImage);
  f.field("Timer", c.Timer);
  f.field("navMeshAgent", c.navMeshAgent);
  f.field("ListGameObjek", c.ListGameObjek);
  f.field("Particle", c.Particle);
  f.field("moneyPrefab", c.moneyPrefab);
}

}  // namespace game
