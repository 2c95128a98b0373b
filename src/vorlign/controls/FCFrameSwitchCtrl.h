#pragma once
// The frame's crosspoint page (control type 43): one scratchpad row per
// frame output with the input the crosspoint map routes to it; every take
// goes to the active controller as one request, and "Get Status" asks it
// for the whole map. The map changes only when the controller reports.
#include "tellan/DlgFrameControllerSwitch.h"
#include "vorlign/controls/FCFrameHost.h"

namespace VkControl {

class CFCFrameSwitchCtrl : public CFCFrameHost<CDlgFrameControllerSwitch, 43> {
 public:
  explicit CFCFrameSwitchCtrl(QWidget* parent = nullptr);
  ~CFCFrameSwitchCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;
  bool OnCommand(int id) override;

 private:
  void RefreshAll();
};

}  // namespace VkControl
