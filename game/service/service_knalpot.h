#pragma once
// The exhaust customer: asks for one of its listed exhausts and, unlike the tyre customer,
// takes every matching exhaust it is touched with, restarting its countdown each time.
#include <optional>
#include <string>
#include <vector>

#include "game/service/part_records.h"
#include "game/service/service_job.h"

namespace game {

class ServiceKnalpot : public engine::Behaviour<ServiceKnalpot, ServiceJob> {
 public:
  // The exhausts this bike may ask for.
  std::vector<Knalpot> daftarKnalpot;
  // The exhaust it asks for, drawn at start-up.
  std::optional<Knalpot> knalpotYangDiperlukan;

  // One record of `daftarKnalpot` at random; none when the list is empty.
  std::optional<Knalpot> CariKnalpotYangDiperlukan();
  // Shows the exhaust's name and picture and logs its number.
  void TampilkanInfoKnalpot(const Knalpot& knalpot);
  // Takes the top good of the carry stack when it is this exhaust.
  bool IsKnalpotSamaDenganYangDibawa(const Knalpot& knalpot);

  // The number of the exhaust offered last.
  const std::string& offered() const { return idKnalpotYangDibawa; }

 protected:
  const Texts& texts() const override;
  void chooseRequiredPart() override;
  bool hasRequiredPart() const override { return knalpotYangDiperlukan.has_value(); }
  int requiredNumber() const override { return knalpotYangDiperlukan->IDKnalpot; }
  const std::string& offeredNumber() const override { return idKnalpotYangDibawa; }
  bool offerTopGood() override { return IsKnalpotSamaDenganYangDibawa(*knalpotYangDiperlukan); }
  void showNewParts() override;
  std::vector<int> hiddenAtCompletion() const override { return {2, 1}; }

 private:
  std::string idKnalpotYangDibawa;
};

}  // namespace game
