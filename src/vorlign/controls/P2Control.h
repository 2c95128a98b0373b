#pragma once
// The interface of every whole-page control of a P2 device view (the
// control hosts): the view hands it the last status change, the device, the
// editing permission and the 60-second tick.
#include "vorlign/controls/VkControl.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/shell/ChildFrame.h"

namespace VkControl {

class IP2Control : public IVkControl {
 public:
  IP2Control();
  ~IP2Control() override;

  // P2 controls show what RefreshNotify brings.
  void RefreshControl() override;
  void Reserved(int32_t value) override;

  // The view's last status change (code and two arguments).
  virtual void RefreshNotify(const P2_STATUS_NOTIFY* notify) = 0;
  virtual void SetDevice(const CVkDevicePtr& device) = 0;
  virtual void EnableControl(bool enable);
  // The 60-second refresh.
  virtual void RefreshOnTimer();
};

}  // namespace VkControl
