#pragma once
// The audio matrix's System Information page (control type 59): the base
// address of the system controller that owns the matrix, or "None".
#include "corvane/audio/DlgOrvikSystemInfo.h"
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/controls/OrvikMatrixControl.h"

namespace VkControl {

class COrvikSystemInfoCtrl : public COrvikHost<CDlgOrvikSystemInfo, COrvikMatrixControl> {
 public:
  explicit COrvikSystemInfoCtrl(QWidget* parent = nullptr);
  ~COrvikSystemInfoCtrl() override;

  void InitControl() override;
  // The page keeps the address found when it was built.
  void RefreshNotify(const P2_STATUS_NOTIFY*) override {}
  void DoDestroy() override;
};

}  // namespace VkControl
