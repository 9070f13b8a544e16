#pragma once
// The oil customer: like the exhaust customer, with oil; the fresh oil of its record shows
// on the bike when the job is done.
#include <optional>
#include <string>
#include <vector>

#include "game/service/part_records.h"
#include "game/service/service_job.h"

namespace game {

class ServiceOli : public engine::Behaviour<ServiceOli, ServiceJob> {
 public:
  // The oils this bike may ask for.
  std::vector<Oliiii> daftarOliiii;
  // The oil it asks for, drawn at start-up.
  std::optional<Oliiii> oliiiiYangDiperlukan;

  // One record of `daftarOliiii` at random; none when the list is empty.
  std::optional<Oliiii> CariOliiiiYangDiperlukan();
  // Shows the oil's name and picture and logs its number.
  void TampilkanInfoOli(const Oliiii& oli);
  // Takes the top good of the carry stack when it is this oil.
  bool IsOliiiiSamaDenganYangDibawa(const Oliiii& oli);

  // The number of the oil offered last.
  const std::string& offered() const { return idOliiiiYangDibawa; }

 protected:
  const Texts& texts() const override;
  void chooseRequiredPart() override;
  bool hasRequiredPart() const override { return oliiiiYangDiperlukan.has_value(); }
  int requiredNumber() const override { return oliiiiYangDiperlukan->IDOliiii; }
  const std::string& offeredNumber() const override { return idOliiiiYangDibawa; }
  bool offerTopGood() override { return IsOliiiiSamaDenganYangDibawa(*oliiiiYangDiperlukan); }
  void showNewParts() override;
  std::vector<int> hiddenAtCompletion() const override { return {1}; }

 private:
  std::string idOliiiiYangDibawa;
};

}  // namespace game
