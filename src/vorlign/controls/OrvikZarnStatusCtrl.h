#pragma once
// The Status page of an audio frame's controller pair (control type 66):
// each controller's power supplies and fans from its sub-entity status.
#include "corvane/audio/DlgOrvikZarnStatus.h"
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/controls/OrvikZarnControl.h"

namespace VkControl {

class COrvikZarnStatusCtrl : public COrvikHost<CDlgOrvikZarnStatus, COrvikZarnControl> {
 public:
  explicit COrvikZarnStatusCtrl(QWidget* parent = nullptr);
  ~COrvikZarnStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

 protected:
  int GetPriSubEntityType() override;
  int GetRedSubEntityType() override;

 private:
  int SubEntityTypeOf(bool primary) const;
};

}  // namespace VkControl
