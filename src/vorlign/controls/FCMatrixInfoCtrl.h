#pragma once
// A matrix card's Information page (control type 47): both matrix cards'
// type, mode, port and revision, or one zone without redundant matrices.
#include "tellan/DlgMatrixInfo.h"
#include "vorlign/controls/FCCardHost.h"
#include "vorlign/controls/FCMatrixControl.h"

namespace VkControl {

class CFCMatrixInfoCtrl : public CFCCardHost<CDlgMatrixInfo, CFCMatrixControl> {
 public:
  explicit CFCMatrixInfoCtrl(QWidget* parent = nullptr);
  ~CFCMatrixInfoCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;
};

}  // namespace VkControl
