#pragma once
// An output card's Status page (control type 54): temperature, rails,
// errors, identity, power switch and one row per output with its data lock,
// routed input and picture settings (and SFP cells on fiber cards).
#include "tellan/DlgOutputStatus.h"
#include "vorlign/controls/FCCardStatusHost.h"
#include "vorlign/controls/FCOutputControl.h"

namespace VkControl {

class CFCOutputStatusCtrl : public CFCCardStatusHost<CDlgOutputStatus, CFCOutputControl, 2> {
 public:
  explicit CFCOutputStatusCtrl(QWidget* parent = nullptr);
  ~CFCOutputStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

  void AddSignalRows();
  void RefreshSignalRows();

 private:
  void ShowSignalRows(bool add);
  void RefreshRoutedInput(uint32_t frameOutput, uint32_t input);
};

}  // namespace VkControl
