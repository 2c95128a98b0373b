#pragma once
// The Crosspoints page of the standalone controller pair (control type 76):
// the outputs 1 to count of the active controller.
#include "vorlign/controls/OrvikSAZarnControl.h"
#include "vorlign/controls/OrvikSwitchHost.h"
#include "vorlign/devices/VkOrvikSAZarn.h"

namespace VkControl {

struct OrvikSAZarnSwitchTraits {
  static int FirstOutput(const CVkOrvikSAZarn&) { return 1; }
  static int LastOutput(const CVkOrvikSAZarn& c) { return c.GetOutputCount(); }
  static void Take(CVkOrvikSAZarn& c, const std::vector<FcTakeSwitchData>& list) { c.TakePhysicalSwitch(list); }
};

class COrvikSAZarnSwitchCtrl : public COrvikSwitchHost<COrvikSAZarnControl, OrvikSAZarnSwitchTraits> {
 public:
  explicit COrvikSAZarnSwitchCtrl(QWidget* parent = nullptr);
  ~COrvikSAZarnSwitchCtrl() override;
  // The page stays with the view.
  void DoDestroy() override {}
};

}  // namespace VkControl
