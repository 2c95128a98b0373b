#pragma once
// A system controller's Matrix Preset page (control type 18): the pair's
// router maps and destination status in the matrix preset dialog; its takes,
// locks and unlocks go to the pair's active controller.
#include "corvane/status/DlgMatrixPreset.h"
#include "vorlign/bdx/BDXRect.h"
#include "vorlign/controls/SCControl.h"

namespace VkControl {

class CSCMatrixPresetCtrl : public CDlgMatrixPreset, public CSCControl {
 public:
  explicit CSCMatrixPresetCtrl(QWidget* parent = nullptr);
  ~CSCMatrixPresetCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void MoveControl(const VkBDXData::BDX_RECT& rect) override;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;
};

}  // namespace VkControl
