#pragma once
// The Panel Status page of a small-scale chassis's controller pair (control
// type 91): the pair's panels in the small-scale panel dialog; a panel's
// status notification goes to the dialog, "Reset All Panels" (after the
// question) and a row's "Reset" go to the pair's active controller, and the
// 60-second tick asks for the panel status again. The page keeps its place.
#include "corvane/status/DlgSSSCPanelStatus.h"
#include "vorlign/controls/SCinSSSCControl.h"

namespace VkControl {

class CSCinSSSCPanelStatusCtrl : public CDlgSSSCPanelStatus, public CSCinSSSCControl {
 public:
  explicit CSCinSSSCPanelStatusCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCPanelStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;

 protected:
  void DoResetAllPanels() override;
  platform::LRESULT OnMessage(platform::Message& m) override;
};

}  // namespace VkControl
