#pragma once
// The Status page of the standalone controller pair (control type 77): each
// controller's power supplies and fans from its sub-entity status.
#include "vorlign/controls/OrvikSAZarnControl.h"
#include "vorlign/controls/OrvikZarnStatusHost.h"
#include "vorlign/devices/VkOrvikSAZarn.h"

namespace VkControl {

class COrvikSAZarnStatusCtrl : public COrvikZarnStatusHost<COrvikSAZarnControl> {
 public:
  explicit COrvikSAZarnStatusCtrl(QWidget* parent = nullptr);
  ~COrvikSAZarnStatusCtrl() override;

  // The page stays with the view.
  void DoDestroy() override {}
};

}  // namespace VkControl
