#pragma once
// The Crosspoints page of an audio frame's controller pair (control type 65):
// the outputs offset + 1 to offset + count of the active controller.
#include "vorlign/controls/OrvikSwitchHost.h"
#include "vorlign/controls/OrvikZarnControl.h"
#include "vorlign/devices/VkOrvikZarn.h"

namespace VkControl {

struct OrvikZarnSwitchTraits {
  static int FirstOutput(const CVkOrvikZarn& c) { return c.GetOutputOffset() + 1; }
  static int LastOutput(const CVkOrvikZarn& c) { return c.GetOutputOffset() + c.GetOutputCount(); }
  static void Take(CVkOrvikZarn& c, const std::vector<FcTakeSwitchData>& list) { c.TakeSwitches(list); }
};

class COrvikZarnSwitchCtrl : public COrvikSwitchHost<COrvikZarnControl, OrvikZarnSwitchTraits> {
 public:
  explicit COrvikZarnSwitchCtrl(QWidget* parent = nullptr);
  ~COrvikZarnSwitchCtrl() override;
  // The page stays with the view.
  void DoDestroy() override {}
};

}  // namespace VkControl
