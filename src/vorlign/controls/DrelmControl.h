#pragma once
// The interface of the panel network's hosts: the view's device, bound when
// it is a panel network (any other kind binds none, and the host then does
// nothing).
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkDrelm.h"

namespace VkControl {

class CDrelmControl : public CFCDeviceControl<CVkDrelm> {
 public:
  CDrelmControl();
  ~CDrelmControl() override;
};

}  // namespace VkControl
