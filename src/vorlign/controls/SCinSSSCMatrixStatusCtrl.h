#pragma once
// The Matrix Status page of a small-scale chassis's controller pair (control
// type 89): as the stand-alone pair's page, the dialog told the pair's
// entity class (8-level takes, no "Refresh" for classes 9 and 13); takes,
// locks and unlocks go to the pair's active controller.
#include "corvane/status/DlgMatrixStatus.h"
#include "vorlign/bdx/BDXRect.h"
#include "vorlign/controls/SCinSSSCControl.h"

namespace VkControl {

class CSCinSSSCMatrixStatusCtrl : public CDlgMatrixStatus, public CSCinSSSCControl {
 public:
  explicit CSCinSSSCMatrixStatusCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCMatrixStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void MoveControl(const VkBDXData::BDX_RECT& rect) override;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;
};

}  // namespace VkControl
