#pragma once
// An input card's Status page (control type 51): temperature, rails, errors,
// identity, power switch and one row per input with its signal (and SFP
// cells on fiber cards).
#include "tellan/DlgInputStatus.h"
#include "vorlign/controls/FCCardHost.h"
#include "vorlign/controls/FCInputControl.h"

namespace VkControl {

class CFCInputStatusCtrl : public CFCCardHost<CDlgInputStatus, CFCInputControl> {
 public:
  explicit CFCInputStatusCtrl(QWidget* parent = nullptr);
  ~CFCInputStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;

  void FillStatusBlock();
  void FillPowerLabel();
  void AddSignalRows();
  void RefreshSignalRows();

 protected:
  // The page is rebuilt once the power button's handler is done.
  void RefreshDialog() override;
  platform::LRESULT OnMessage(platform::Message& m) override;

 private:
  void ShowSignalRows(bool add);
  void RefreshPortSignal(int port);
  bool m_bSfpColumns = false;
};

}  // namespace VkControl
