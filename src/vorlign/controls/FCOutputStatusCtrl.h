#pragma once
// An output card's Status page (control type 54): temperature, rails,
// errors, identity, power switch and one row per output with its data lock,
// routed input and picture settings (and SFP cells on fiber cards).
#include "tellan/DlgOutputStatus.h"
#include "vorlign/controls/FCCardHost.h"
#include "vorlign/controls/FCOutputControl.h"

namespace VkControl {

class CFCOutputStatusCtrl : public CFCCardHost<CDlgOutputStatus, CFCOutputControl> {
 public:
  explicit CFCOutputStatusCtrl(QWidget* parent = nullptr);
  ~CFCOutputStatusCtrl() override;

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
  void RefreshRoutedInput(uint32_t frameOutput, uint32_t input);
  bool m_bSfpColumns = false;
};

}  // namespace VkControl
