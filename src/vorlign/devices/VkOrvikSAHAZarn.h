#pragma once
// The redundant controller pair of a standalone audio router, child of the
// matrix. Bringing its active member online brings the matrix online too.
#include <memory>
#include <string>

#include "vorlign/devices/VkOrvikSAMatrix.h"
#include "vorlign/devices/VkP2HADevice.h"

class CVkOrvikSAZarn;

class CVkOrvikSAHAZarn : public CVkP2HADevice {
 public:
  using ZarnPtr = std::shared_ptr<CVkOrvikSAZarn>;

  CVkOrvikSAHAZarn();
  ~CVkOrvikSAHAZarn() override;

  // The same network parameters go to both controllers.
  int ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                      const std::string& dhcp, int option) override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  int UpdateMemberState(const ControllerPtr& member, bool newDevice) override;
  int GetRedundancyKind() const override { return 5; }

  ZarnPtr GetPrimaryZarn() const;
  ZarnPtr GetRedundantZarn() const;
  ZarnPtr GetActiveZarn() const;
  ZarnPtr GetStandbyZarn() const;
  std::shared_ptr<CVkOrvikSAMatrix> GetSAMatrix() const;
  CVkOrvikSAMatrix::SwitchMap GetSwitchMap() const;
  uint16_t GetSwitchInput(uint16_t output) const;
};
