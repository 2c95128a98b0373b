#pragma once
// An I/O board's Status page on a small-scale chassis (control type 113):
// rails, temperature, input signals and output lock rates of the board's
// records (its own pair of records for board types 56 and 57, else boards 1
// and 2); an output edit is sent at once through the chassis's pair, and the
// 60-second tick asks the active controller for the board status again.
#include "corvane/status/DlgSSSCIOBrd.h"
#include "vorlign/controls/SSSCIOBoardControl.h"

namespace VkControl {

class CSSSCIOBrdStatusCtrl : public CDlgSSSCIOBrdStatus, public CSSSCIOBoardControl {
 public:
  explicit CSSSCIOBrdStatusCtrl(QWidget* parent = nullptr);
  ~CSSSCIOBrdStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;

 protected:
  void DoSendBoardData2() override;
  void DoSendBoardParameterData() override;
};

}  // namespace VkControl
