#pragma once
// The shape of the frame-controller and audio-router control interfaces: the view's device,
// bound when it is the interface's device kind (any other kind binds none,
// and the host then does nothing).
#include <memory>

#include "vorlign/controls/P2Control.h"

namespace VkControl {

template <class Device>
class CFCDeviceControl : public IP2Control {
 public:
  void SetDevice(const CVkDevicePtr& device) override { m_pDevice = std::dynamic_pointer_cast<Device>(device); }
  const std::shared_ptr<Device>& GetDevice() const { return m_pDevice; }

 protected:
  std::shared_ptr<Device> m_pDevice;
};

}  // namespace VkControl
