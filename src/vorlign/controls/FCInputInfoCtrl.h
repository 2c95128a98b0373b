#pragma once
// An input card's Information page: type, port, input range and revision.
#include "tellan/DlgInputInfo.h"
#include "vorlign/controls/FCCardHost.h"
#include "vorlign/controls/FCInputControl.h"

namespace VkControl {

class CFCInputInfoCtrl : public CFCCardHost<CDlgInputInfo, CFCInputControl> {
 public:
  explicit CFCInputInfoCtrl(QWidget* parent = nullptr);
  ~CFCInputInfoCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;
};

}  // namespace VkControl
