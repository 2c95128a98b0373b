#pragma once
// An I/O board's Configuration page on a small-scale chassis (control type
// 112): the input and output settings of the chassis's board records 1 and
// 2; "Apply" sends the edited record 2 through the chassis's pair.
#include "corvane/status/DlgSSSCIOBrd.h"
#include "vorlign/controls/SSSCIOBoardControl.h"

namespace VkControl {

class CSSSCIOBrdConfigCtrl : public CDlgSSSCIOBrdConfig, public CSSSCIOBoardControl {
 public:
  explicit CSSSCIOBrdConfigCtrl(QWidget* parent = nullptr);
  ~CSSSCIOBrdConfigCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

 protected:
  void DoSendBoardData2() override;
};

}  // namespace VkControl
