#pragma once
// A small-scale chassis's Information page (control type 87): the type of
// its first board, its serial number and its controller's CPLD version.
#include "corvane/status/DlgSSSCInfo.h"
#include "vorlign/controls/SSSCControl.h"

namespace VkControl {

class CSSSCInfoCtrl : public CDlgSSSCInfo, public CSSSCControl {
 public:
  explicit CSSSCInfoCtrl(QWidget* parent = nullptr);
  ~CSSSCInfoCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void DoDestroy() override;
};

}  // namespace VkControl
