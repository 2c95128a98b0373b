#pragma once
// An input card's Status page (control type 51): temperature, rails, errors,
// identity, power switch and one row per input with its signal (and SFP
// cells on fiber cards).
#include "tellan/DlgInputStatus.h"
#include "vorlign/controls/FCCardStatusHost.h"
#include "vorlign/controls/FCInputControl.h"

namespace VkControl {

class CFCInputStatusCtrl : public CFCCardStatusHost<CDlgInputStatus, CFCInputControl, 1> {
 public:
  explicit CFCInputStatusCtrl(QWidget* parent = nullptr);
  ~CFCInputStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

  void AddSignalRows();
  void RefreshSignalRows();

 private:
  void ShowSignalRows(bool add);
  void RefreshPortSignal(int port);
};

}  // namespace VkControl
