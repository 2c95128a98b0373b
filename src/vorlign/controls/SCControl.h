#pragma once
// The interface of the system-controller hosts: the view's device, bound
// when it is a system-controller pair (any other kind binds none).
#include <memory>

#include "vorlign/controls/P2Control.h"

class CVkHASystemcontroller;

namespace VkControl {

class CSCControl : public IP2Control {
 public:
  CSCControl();
  ~CSCControl() override;

  void SetDevice(const CVkDevicePtr& device) override;
  const std::shared_ptr<CVkHASystemcontroller>& GetDevice() const { return m_pDevice; }

 protected:
  std::shared_ptr<CVkHASystemcontroller> m_pDevice;
};

}  // namespace VkControl
