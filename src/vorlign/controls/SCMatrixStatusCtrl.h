#pragma once
// A system controller's Matrix Status page (control type 17): the pair's
// router maps and destination status in the matrix status dialog; a
// destination's status notification refreshes its row; takes, locks and
// "Refresh" go to the pair's active controller.
#include "corvane/status/DlgMatrixStatus.h"
#include "vorlign/bdx/BDXRect.h"
#include "vorlign/controls/SCControl.h"

namespace VkControl {

class CSCMatrixStatusCtrl : public CDlgMatrixStatus, public CSCControl {
 public:
  explicit CSCMatrixStatusCtrl(QWidget* parent = nullptr);
  ~CSCMatrixStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void MoveControl(const VkBDXData::BDX_RECT& rect) override;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;
  void RefreshMatrix();
};

}  // namespace VkControl
