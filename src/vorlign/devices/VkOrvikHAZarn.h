#pragma once
// The redundant pair of two Zarn controllers below one Pelto. Bringing its
// active member online brings the chain above it (matrix, Pelto pair, Pelto)
// online too.
#include <memory>
#include <string>

#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkP2HADevice.h"

class CVkOrvikZarn;
class CVkOrvikMatrix;
class CVkOrvikHAPelto;

class CVkOrvikHAZarn : public CVkP2HADevice {
 public:
  using ZarnPtr = std::shared_ptr<CVkOrvikZarn>;

  CVkOrvikHAZarn();
  ~CVkOrvikHAZarn() override;

  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  int UpdateMemberState(const ControllerPtr& member, bool newDevice) override;
  int GetRedundancyKind() const override { return 5; }

  ZarnPtr GetPrimaryZarn() const;
  ZarnPtr GetRedundantZarn() const;
  ZarnPtr GetActiveZarn() const;
  ZarnPtr GetStandbyZarn() const;
  ZarnPtr GetActiveOrStandbyZarn() const;
  std::shared_ptr<CVkOrvikPelto> GetPelto() const;
  std::shared_ptr<CVkOrvikHAPelto> GetHAPelto() const;
  std::shared_ptr<CVkOrvikMatrix> GetOrvikMatrix() const;
  std::string GetOrvikBaseIP() const;
  std::string GetPeltoBaseIP() const;
  int IsRedundantPelto() const;
  int IsPeltoRedundant() const { return IsRedundantPelto(); }
  int GetControllerOffset() const;
  int GetOutputOffset() const;
  CVkOrvikPelto::SwitchMap GetSwitchMap() const;
  uint16_t GetSwitchInput(uint16_t output) const;
  bool IsSaltor1500() const;
};
