#pragma once
// An I/O board's Information page on a small-scale chassis (control type
// 111): the board's type, its input/output range and its version.
#include "corvane/status/DlgSSSCInfo.h"
#include "vorlign/controls/SSSCIOBoardControl.h"

namespace VkControl {

class CSSSCIOBrdInfoCtrl : public CDlgSSSCIOBrdInfo, public CSSSCIOBoardControl {
 public:
  explicit CSSSCIOBrdInfoCtrl(QWidget* parent = nullptr);
  ~CSSSCIOBrdInfoCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
};

}  // namespace VkControl
