#pragma once
// The Status page of an audio frame's controller pair (control type 66):
// each controller's power supplies and fans from its sub-entity status.
#include "vorlign/controls/OrvikZarnControl.h"
#include "vorlign/controls/OrvikZarnStatusHost.h"
#include "vorlign/devices/VkOrvikZarn.h"

namespace VkControl {

class COrvikZarnStatusCtrl : public COrvikZarnStatusHost<COrvikZarnControl> {
 public:
  explicit COrvikZarnStatusCtrl(QWidget* parent = nullptr);
  ~COrvikZarnStatusCtrl() override;
};

}  // namespace VkControl
