#pragma once
// The interfaces of the system-controller hosts: the view's device, bound
// when it is a system-controller pair (any other kind binds none). A
// stand-alone pair and the pair a small-scale chassis carries are bound
// alike; the two interfaces differ only in the pages built on them.
#include <memory>

#include "vorlign/controls/P2Control.h"

class CVkHASystemcontroller;

namespace VkControl {

class CSCPairControl : public IP2Control {
 public:
  CSCPairControl();
  ~CSCPairControl() override;

  void SetDevice(const CVkDevicePtr& device) override;
  const std::shared_ptr<CVkHASystemcontroller>& GetDevice() const { return m_pDevice; }

 protected:
  std::shared_ptr<CVkHASystemcontroller> m_pDevice;
};

class CSCControl : public CSCPairControl {
 public:
  CSCControl();
  ~CSCControl() override;
};

}  // namespace VkControl
