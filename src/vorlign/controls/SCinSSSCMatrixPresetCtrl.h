#pragma once
// The Matrix Preset page of a small-scale chassis's controller pair (control
// type 90): the small-scale preset dialog on the pair's maps, told whether
// the pair is a Saltor 1500; its 8-level takes, locks and unlocks go to the
// pair's active controller.
#include "corvane/status/DlgMatrixPreset.h"
#include "vorlign/bdx/BDXRect.h"
#include "vorlign/controls/SCinSSSCControl.h"

namespace VkControl {

class CSCinSSSCMatrixPresetCtrl : public CDlgSSSCMatrixPreset, public CSCinSSSCControl {
 public:
  explicit CSCinSSSCMatrixPresetCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCMatrixPresetCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void MoveControl(const VkBDXData::BDX_RECT& rect) override;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;
};

}  // namespace VkControl
