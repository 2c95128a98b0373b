#pragma once
// A power supply's Status page (control type 56): its readings and
// temperature.
#include "tellan/DlgPowerStatus.h"
#include "vorlign/controls/FCCardHost.h"
#include "vorlign/controls/FCPowerControl.h"

namespace VkControl {

class CFCPowerStatusCtrl : public CFCCardHost<CDlgPowerStatus, CFCPowerControl> {
 public:
  explicit CFCPowerStatusCtrl(QWidget* parent = nullptr);
  ~CFCPowerStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;
};

}  // namespace VkControl
