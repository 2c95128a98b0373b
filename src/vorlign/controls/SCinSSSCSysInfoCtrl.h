#pragma once
// The Information page of a small-scale chassis's controller pair (control
// type 109): each unit's type, mode, addresses, versions (the Saltor 1500's
// four), power supply and fan; a unit that is missing or off-line shows
// "System Controller Not Found". The page keeps its place.
#include "corvane/status/DlgSSSCInfo.h"
#include "vorlign/controls/SCinSSSCControl.h"

namespace VkControl {

class CSCinSSSCSysInfoCtrl : public CDlgSSSCSystemInfo, public CSCinSSSCControl {
 public:
  explicit CSCinSSSCSysInfoCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCSysInfoCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override {}
};

}  // namespace VkControl
