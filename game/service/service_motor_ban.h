#pragma once
// The tyre customer: asks for one of its listed tyre pairs; once a pair is accepted it
// refuses every further contact.
#include <optional>
#include <string>
#include <vector>

#include "game/service/part_records.h"
#include "game/service/service_job.h"

namespace game {

class ServiceMotorBan : public engine::Behaviour<ServiceMotorBan, ServiceJob> {
 public:
  // The tyres this bike may ask for.
  std::vector<Ban> daftarBan;
  // The tyres it asks for, drawn at start-up.
  std::optional<Ban> banYangDiperlukan;

  // One record of `daftarBan` at random; none when the list is empty.
  std::optional<Ban> CariBanYangDiperlukan();
  // Shows the tyre's name and picture and logs its number.
  void TampilkanInfoBan(const Ban& ban);
  // Takes the top good of the carry stack when it is this tyre.
  bool IsBanSamaDenganYangDibawa(const Ban& ban);

  // A tyre job was accepted.
  bool inService() const { return sedangService; }
  // The number of the tyre offered last.
  const std::string& offered() const { return idBanYangDibawa; }

 protected:
  const Texts& texts() const override;
  void chooseRequiredPart() override;
  bool hasRequiredPart() const override { return banYangDiperlukan.has_value(); }
  int requiredNumber() const override { return banYangDiperlukan->IDban; }
  const std::string& offeredNumber() const override { return idBanYangDibawa; }
  bool offerTopGood() override { return IsBanSamaDenganYangDibawa(*banYangDiperlukan); }
  void showNewParts() override;
  std::vector<int> hiddenAtCompletion() const override { return {2, 3}; }
  bool refusesNewJob() const override { return sedangService; }
  void jobAccepted() override { sedangService = true; }

 private:
  bool sedangService = false;
  std::string idBanYangDibawa;
};

}  // namespace game
