#pragma once
// The frame's Summary page (control type 42): every card with its state,
// port and error count; clearing errors and choosing the cards' port.
#include "tellan/DlgFrameControllerSummary.h"
#include "vorlign/controls/FCFrameHost.h"

namespace VkControl {

class CFCFrameSummaryCtrl : public CFCFrameHost<CDlgFrameControllerSummary, 42> {
 public:
  explicit CFCFrameSummaryCtrl(QWidget* parent = nullptr);
  ~CFCFrameSummaryCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;
  bool OnCommand(int id) override;
};

}  // namespace VkControl
