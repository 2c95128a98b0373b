#pragma once
// An output card's Information page: type, port, output range and revision.
#include "tellan/DlgOutputInfo.h"
#include "vorlign/controls/FCCardHost.h"
#include "vorlign/controls/FCOutputControl.h"

namespace VkControl {

class CFCOutputInfoCtrl : public CFCCardHost<CDlgOutputInfo, CFCOutputControl> {
 public:
  explicit CFCOutputInfoCtrl(QWidget* parent = nullptr);
  ~CFCOutputInfoCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;
};

}  // namespace VkControl
