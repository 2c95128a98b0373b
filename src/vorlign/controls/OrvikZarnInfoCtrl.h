#pragma once
// The Information page of an audio frame's controller pair (control type
// 64): each controller's identity, power supplies, fans and versions.
#include "corvane/audio/DlgOrvikZarnInfo.h"
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/controls/OrvikZarnControl.h"

namespace VkControl {

class COrvikZarnInfoCtrl : public COrvikHost<CDlgOrvikZarnInfo, COrvikZarnControl> {
 public:
  explicit COrvikZarnInfoCtrl(QWidget* parent = nullptr);
  ~COrvikZarnInfoCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

 private:
  void FillController(bool primary);
};

}  // namespace VkControl
